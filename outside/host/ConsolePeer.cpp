/*
 * Plays one console connection by calling the callbacks in the communications record the component
 * publishes on request. Construction fetches that record, after which Connect, Send and Close call
 * straight into the component. Replies come back through the shared communications fake, whose
 * sends are filtered by connection and decoded anew on each read. WaitFor adds a cursor over that
 * decoded list, so successive waits move forward through it.
 */
#include "outside/host/ConsolePeer.h"

#include <cstring>
#include <stdexcept>

namespace qnd {

ConsolePeer::ConsolePeer(FakeHost& host, HostCommunicationsFake& communications,
                         ConnectionId connection)
    : communications_(communications), connection_(connection) {
    // The count shows whether this request published something; without it, a record left from an
    // earlier request would pass for the answer.
    const size_t before = host.Published().size();
    host.RequestCommunications(kConsoleIdentifier);
    if (host.Published().size() == before ||
        host.Published().back().size() < sizeof(ComponentCommunicationsRecord)) {
        throw std::runtime_error("the component published no communications record");
    }
    std::memcpy(&record_, host.Published().back().data(), sizeof record_);
}

bool ConsolePeer::Connect(UserHandle user) {
    // Set before the request, so that the component can already ask for the user while it decides
    // whether to accept.
    communications_.SetUser(connection_, user);
    return record_.connectionRequest(connection_, kConsoleIdentifier) != 0;
}

void ConsolePeer::Close() {
    record_.connectionClosed(connection_);
}

uint8_t ConsolePeer::Send(const MessageStream& message) {
    return record_.dataReceived(connection_, message.Data(), message.TotalLength());
}

uint8_t ConsolePeer::SendBlock(const std::vector<uint8_t>& block) {
    return record_.dataReceived(connection_, block.data(), static_cast<uint32_t>(block.size()));
}

std::vector<HostCommunicationsFake::SendCall> ConsolePeer::SendsToThis() const {
    std::vector<HostCommunicationsFake::SendCall> mine;
    for (HostCommunicationsFake::SendCall& send : communications_.Sends()) {
        if (send.connection == connection_) {
            mine.push_back(std::move(send));
        }
    }
    return mine;
}

std::vector<MessageStream> ConsolePeer::Received() const {
    std::vector<MessageStream> messages;
    for (const HostCommunicationsFake::SendCall& send : SendsToThis()) {
        // One message per send, so an index here is also the index among this connection's sends,
        // which taken_ relies on.
        MessageStream& message = messages.emplace_back();
        message.Receive(send.bytes.data(), static_cast<uint32_t>(send.bytes.size()));
    }
    return messages;
}

std::vector<uint8_t> ConsolePeer::ReceivedBytes() const {
    std::vector<uint8_t> bytes;
    for (const HostCommunicationsFake::SendCall& send : SendsToThis()) {
        bytes.insert(bytes.end(), send.bytes.begin(), send.bytes.end());
    }
    return bytes;
}

std::optional<MessageStream> ConsolePeer::WaitFor(uint16_t code,
                                                  std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Counted before the messages are read: a send landing between the two steps is then
        // beyond the count and is not slept through. The count covers all connections, so another
        // peer's send merely causes one more pass.
        const size_t sendsSeen = communications_.Sends().size();
        std::vector<MessageStream> messages = Received();
        for (size_t index = taken_; index < messages.size(); ++index) {
            if (messages[index].GetMessageCode() == code) {
                // With codes 7, 9, 5 and nothing taken, waiting for 5 sets taken_ to 3, and a
                // later wait for 7 skips the first message. A time-out leaves taken_ as it was.
                taken_ = index + 1;
                return std::move(messages[index]);
            }
        }
        if (!communications_.WaitForSendsBeyond(sendsSeen, deadline)) {
            return std::nullopt;
        }
    }
}

}  // namespace qnd
