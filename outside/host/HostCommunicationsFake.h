// The host's "HostCommunicationsInterface": records connects and sends, answers connection
// properties from a table, and fails the sends to a connection on demand. Each read of a
// connection's user hands that user out to the component, which owes its release.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/HostCommunications.h"
#include "framework/host/UserRecord.h"
#include "outside/host/FakeInterface.h"
#include "outside/host/RecordedList.h"

namespace qnd {

struct ComponentDescriptor;

class HostCommunicationsFake : public ActiveFake<HostCommunicationsFake> {
  public:
    struct ConnectCall {
        const ComponentDescriptor* caller;
        std::u16string peerIdentifier;
    };
    struct SendCall {
        ConnectionId connection;
        std::vector<uint8_t> bytes;
        bool delivered;
    };

    const char16_t* Name() const override { return u"HostCommunicationsInterface"; }
    size_t EntryCount() const override { return HostCommunications::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // A 4-byte property; a property not set cannot be read.
    void SetProperty(ConnectionId connection, uint32_t property, uint32_t value);
    void SetUser(ConnectionId connection, UserHandle user);
    void FailSendsTo(ConnectionId connection);
    // Each later delivered send to the connection is also handed to the function, on the
    // sending thread once recorded: the peer at the other end of the link.
    using Delivery = std::function<void(const std::vector<uint8_t>& bytes)>;
    void DeliverSendsTo(ConnectionId connection, Delivery deliver);

    std::vector<ConnectCall> Connects() const { return connects_.All(); }
    std::vector<SendCall> Sends() const { return sends_.All(); }
    // The sends. A peer's count of the messages it took is not set back: clear where none waits.
    void ClearRecords() override { sends_.Clear(); }
    // Waits until more than the given number of sends were made, or until the deadline; true
    // when there are more.
    bool WaitForSendsBeyond(size_t count, std::chrono::steady_clock::time_point deadline) const;

  private:
    friend struct HostCommunicationsEntries;

    mutable std::mutex mutex_;
    mutable std::condition_variable sent_;
    size_t sendCount_ = 0;
    std::map<std::pair<ConnectionId, uint32_t>, uint32_t> properties_;
    std::set<ConnectionId> failing_;
    std::map<ConnectionId, Delivery> deliveries_;
    RecordedList<ConnectCall> connects_;
    RecordedList<SendCall> sends_;
};

}  // namespace qnd
