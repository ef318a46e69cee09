// The open links between the two components: a set of connection ids under its own lock. Sends
// run under the read lock, so broadcasts may overlap; a connection whose send fails is gone and
// is erased afterwards under the write lock. Every operation takes the lock itself.
#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/MessageStream.h"
#include "framework/util/ReadWriteLock.h"

namespace qnd {

class ConsoleConnectionRegistry {
  public:
    // Builds the message for one connection, named by its key; true sends it.
    using MessageBuilder = std::function<bool(uint32_t key, MessageStream& stream)>;
    // True when the stream is to go to that connection.
    using ConnectionFilter = std::function<bool(const MessageStream& stream, ConnectionId id)>;

    // Asks for a connection's id rather than one of its properties.
    static constexpr int32_t kKeyIsConnectionId = -1;

    ConsoleConnectionRegistry() = default;
    ConsoleConnectionRegistry(const ConsoleConnectionRegistry&) = delete;
    ConsoleConnectionRegistry& operator=(const ConsoleConnectionRegistry&) = delete;

    void Add(ConnectionId id);
    void Remove(ConnectionId id);
    bool Contains(ConnectionId id);
    std::set<ConnectionId> Connections();

    void Broadcast(const MessageStream& stream);
    // 0 leaves no connection out.
    void BroadcastExcept(const MessageStream& stream, ConnectionId except);
    // The first connection, in id order, whose match property (4 bytes, 0 when unreadable)
    // holds the value; 0 when none does.
    ConnectionId FindByProperty(uint32_t value);
    // The send's result, or 0 when no connection matches.
    uint8_t SendToMatching(const MessageStream& stream, uint32_t value);
    // Hands each connection a fresh stream keyed by the property (or by its id); false when
    // there is no builder.
    bool SendBuiltToEach(int32_t property, const MessageBuilder& build);
    void SendToEachAccepted(const MessageStream& stream, const ConnectionFilter& accept);

  private:
    // Runs the send for every connection under the read lock, then erases those it failed for.
    void SendToEach(const std::function<bool(ConnectionId id)>& send);

    ReadWriteLock lock_;
    std::set<ConnectionId> connections_;
};

// One send of the whole stream; false means the connection is gone.
bool SendMessage(ConnectionId id, const MessageStream& stream);

}  // namespace qnd
