/*
 * Answers the component's connect, send and property calls from what was set for each connection,
 * and keeps what was passed. The setters fill their containers under mutex_; the entries look
 * things up under the same mutex but log, deliver and copy out while it is free. Each send is
 * listed, counted and announced through sent_, which WaitForSendsBeyond waits on.
 */
#include "outside/host/HostCommunicationsFake.h"

#include <cstring>

#include "framework/host/CallingConvention.h"
#include "framework/host/HostCommunications.h"
#include "outside/host/UdbFake.h"

namespace qnd {

struct HostCommunicationsEntries {
    static void QND_HOSTCALL Connect(const ComponentDescriptor* caller, const char16_t* peer) {
        HostCommunicationsFake& fake = HostCommunicationsFake::Active();
        FakeInterface::RecordHostCall("HostCommunications::Connect", {FakeInterface::Copied(peer)});
        // No connection comes of this and nothing is returned; the caller's pointer and the peer
        // are only noted.
        fake.connects_.Add({caller, FakeInterface::Copied(peer)});
    }

    static uint8_t QND_HOSTCALL Send(ConnectionId connection, const void* bytes, uint32_t count) {
        HostCommunicationsFake& fake = HostCommunicationsFake::Active();
        FakeInterface::RecordHostCall("HostCommunications::Send");
        const auto* first = static_cast<const uint8_t*>(bytes);
        bool delivered = false;
        HostCommunicationsFake::Delivery deliver;
        {
            const std::lock_guard lock(fake.mutex_);
            // A failing connection wins over a delivery: its bytes are listed as undelivered and
            // handed to nobody. With neither set, the send simply succeeds.
            delivered = !fake.failing_.contains(connection);
            const auto found = fake.deliveries_.find(connection);
            if (delivered && found != fake.deliveries_.end()) {
                deliver = found->second;
            }
        }
        // Listed before the count goes up, so a thread woken by the new count already finds this
        // send.
        fake.sends_.Add({connection, {first, first + count}, delivered});
        {
            const std::lock_guard lock(fake.mutex_);
            ++fake.sendCount_;
        }
        fake.sent_.notify_all();
        // Runs on the sending thread before Send returns, with mutex_ free so that a delivery may
        // call back into this fake. Waiters were woken above and may go on before the delivery is
        // done.
        if (deliver) {
            deliver(std::vector<uint8_t>(first, first + count));
        }
        return delivered ? 1 : 0;
    }

    static uint8_t QND_HOSTCALL GetConnectionProperty(ConnectionId connection, uint32_t property,
                                                      void* buffer, uint32_t* size) {
        HostCommunicationsFake& fake = HostCommunicationsFake::Active();
        FakeInterface::RecordHostCall("HostCommunications::GetConnectionProperty");
        uint32_t value = 0;
        {
            const std::lock_guard lock(fake.mutex_);
            const auto found = fake.properties_.find({connection, property});
            // The size brings in the buffer's room and takes out the bytes written: 2 fails and
            // changes nothing, while 4 or more succeeds and becomes 4.
            if (found == fake.properties_.end() || size == nullptr || *size < sizeof value) {
                return 0;
            }
            value = found->second;
        }
        std::memcpy(buffer, &value, sizeof value);
        *size = sizeof value;
        // Only a user handle that was really given to the component is reported, as each failing
        // path has returned by now.
        if (property == kConnectionUserProperty) {
            UdbFake::NoteHandedOut(value);
        }
        return 1;
    }
};

void HostCommunicationsFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[HostCommunications::kConnect] = EntryOf(&HostCommunicationsEntries::Connect);
    entries[HostCommunications::kSend] = EntryOf(&HostCommunicationsEntries::Send);
    entries[HostCommunications::kGetConnectionProperty] =
        EntryOf(&HostCommunicationsEntries::GetConnectionProperty);
}

void HostCommunicationsFake::SetProperty(ConnectionId connection, uint32_t property,
                                         uint32_t value) {
    const std::lock_guard lock(mutex_);
    properties_[{connection, property}] = value;
}

void HostCommunicationsFake::SetUser(ConnectionId connection, UserHandle user) {
    SetProperty(connection, kConnectionUserProperty, user);
}

bool HostCommunicationsFake::WaitForSendsBeyond(
    size_t count, std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before the first wait, so sends already made count, failed ones too.
    // With a count of 3 it returns true once the fourth send is in, or false when the deadline
    // passes first.
    return sent_.wait_until(lock, deadline, [&] { return sendCount_ > count; });
}

void HostCommunicationsFake::DeliverSendsTo(ConnectionId connection, Delivery deliver) {
    const std::lock_guard lock(mutex_);
    deliveries_[connection] = std::move(deliver);
}

void HostCommunicationsFake::FailSendsTo(ConnectionId connection) {
    const std::lock_guard lock(mutex_);
    failing_.insert(connection);
}

}  // namespace qnd
