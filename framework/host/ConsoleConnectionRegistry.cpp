/*
 * Keeps the set of open connections and sends message streams to one, some or all of them. The
 * broadcasts, the built messages and the filtered sends go through SendToEach and differ in the
 * callback they pass. That callback answers whether the connection is to be kept, so leaving a
 * connection out on purpose must count as success. SendToMatching instead picks one connection and
 * returns the host's answer without changing the set.
 */
#include "framework/host/ConsoleConnectionRegistry.h"

#include <vector>

#include "framework/host/ConsoleConnectionUser.h"
#include "framework/host/HostCommunications.h"

namespace qnd {

bool SendMessage(ConnectionId id, const MessageStream& stream) {
    return HostCommunications::Send(id, stream.Data(), stream.TotalLength()) != 0;
}

void ConsoleConnectionRegistry::Add(ConnectionId id) {
    const WriteLockGuard guard(lock_);
    connections_.insert(id);
}

void ConsoleConnectionRegistry::Remove(ConnectionId id) {
    const WriteLockGuard guard(lock_);
    connections_.erase(id);
}

bool ConsoleConnectionRegistry::Contains(ConnectionId id) {
    const ReadLockGuard guard(lock_);
    return connections_.contains(id);
}

std::set<ConnectionId> ConsoleConnectionRegistry::Connections() {
    const ReadLockGuard guard(lock_);
    // Returns a copy made under the lock, so the caller can walk it while connections come and go.
    return connections_;
}

void ConsoleConnectionRegistry::Broadcast(const MessageStream& stream) {
    BroadcastExcept(stream, 0);
}

void ConsoleConnectionRegistry::BroadcastExcept(const MessageStream& stream, ConnectionId except) {
    // The connection left out answers true; false would have it erased as gone.
    SendToEach([&](ConnectionId id) { return id == except || SendMessage(id, stream); });
}

ConnectionId ConsoleConnectionRegistry::FindByProperty(uint32_t value) {
    const ReadLockGuard guard(lock_);
    for (ConnectionId id : connections_) {
        if (GetConnectionProperty32(id, kConnectionMatchProperty) == value) {
            return id;
        }
    }
    return 0;
}

uint8_t ConsoleConnectionRegistry::SendToMatching(const MessageStream& stream, uint32_t value) {
    // The lock is released again before the send, so the connection may have been removed by then.
    const ConnectionId id = FindByProperty(value);
    return id == 0 ? 0 : HostCommunications::Send(id, stream.Data(), stream.TotalLength());
}

bool ConsoleConnectionRegistry::SendBuiltToEach(int32_t property, const MessageBuilder& build) {
    // Calling an empty std::function would throw, so this is tested before the loop.
    if (!build) {
        return false;
    }
    SendToEach([&](ConnectionId id) {
        const uint32_t key = property == kKeyIsConnectionId
                                 ? id
                                 : GetConnectionProperty32(id, static_cast<uint32_t>(property));
        MessageStream stream;
        // A builder that declines sends nothing and keeps the connection. The builder runs under
        // the read lock, so it must not call Add or Remove.
        return !build(key, stream) || SendMessage(id, stream);
    });
    // Tells that a builder was given, not that a message was sent.
    return true;
}

void ConsoleConnectionRegistry::SendToEachAccepted(const MessageStream& stream,
                                                   const ConnectionFilter& accept) {
    if (!accept) {
        return;
    }
    SendToEach([&](ConnectionId id) { return !accept(stream, id) || SendMessage(id, stream); });
}

void ConsoleConnectionRegistry::SendToEach(const std::function<bool(ConnectionId id)>& send) {
    std::vector<ConnectionId> gone;
    {
        // The inner block ends the read lock before the write lock is taken; a writer waits for
        // readers to leave, and this thread would be one of them.
        const ReadLockGuard guard(lock_);
        for (ConnectionId id : connections_) {
            if (!send(id)) {
                // Collected rather than erased here, because the loop is walking the set and holds
                // it for reading.
                gone.push_back(id);
            }
        }
    }
    if (!gone.empty()) {
        const WriteLockGuard guard(lock_);
        for (ConnectionId id : gone) {
            // Erasing an id that Remove took out between the two locks does nothing.
            connections_.erase(id);
        }
    }
}

}  // namespace qnd
