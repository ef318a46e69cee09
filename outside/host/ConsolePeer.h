// A management console linked to a loaded component as the host links one: it connects through
// the communications record the component publishes, hands the component each message as one
// received block, and reads what the component sent it back from the communications fake.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/MessageStream.h"
#include "framework/host/UserRecord.h"
#include "outside/host/FakeHost.h"
#include "outside/host/HostCommunicationsFake.h"

namespace qnd {

class ConsolePeer {
  public:
    // The console component's identifier, as the peer presents it.
    static constexpr char16_t kConsoleIdentifier[] = u"{300ef82b-76de-4047-90c0-c70b95a4af6a}";

    // The host must have registered the component; the peer asks it for communications.
    ConsolePeer(FakeHost& host, HostCommunicationsFake& communications, ConnectionId connection);

    ConnectionId Connection() const { return connection_; }

    // Connects as the chosen user; true when the component accepted the connection.
    bool Connect(UserHandle user);
    void Close();

    // Delivers the message as one block; the component's answer.
    uint8_t Send(const MessageStream& message);
    uint8_t SendBlock(const std::vector<uint8_t>& block);

    // Everything the component sent this connection, in order, decoded.
    std::vector<MessageStream> Received() const;
    // The bytes of every send to this connection, one after the other.
    std::vector<uint8_t> ReceivedBytes() const;
    // The first message of the code after those already taken, waiting at most the time-out;
    // the messages before it count as taken too.
    std::optional<MessageStream> WaitFor(uint16_t code, std::chrono::milliseconds timeout);

  private:
    std::vector<HostCommunicationsFake::SendCall> SendsToThis() const;

    HostCommunicationsFake& communications_;
    ConnectionId connection_;
    ComponentCommunicationsRecord record_{};
    size_t taken_ = 0;
};

}  // namespace qnd
