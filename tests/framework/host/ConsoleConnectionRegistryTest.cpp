/*
 * Exercises the registry of console connections against a fake host that records sends and can be
 * told to fail those to a given connection. A test adds ids, prepares the fake, sends through the
 * registry, then reads the fake's record of attempts and the ids the registry still holds. A
 * failed attempt is recorded too, so the two together show that a failing connection was tried
 * once and then dropped.
 */
#include "framework/host/ConsoleConnectionRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "framework/host/HostCommunications.h"
#include "outside/host/HostCommunicationsFake.h"
#include "tests/framework/host/HostServiceTest.h"

namespace qnd::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ConsoleConnectionRegistryTest : public HostServiceTest {
  protected:
    ConsoleConnectionRegistryTest() {
        Bind(communications, HostCommunications::Bind);
        stream.WriteUInt32(42);
    }

    // How many sends each connection was given.
    std::map<ConnectionId, size_t> SendCounts() const {
        // A connection that was sent nothing has no entry, so comparing whole maps also proves
        // that no other connection was reached.
        std::map<ConnectionId, size_t> counts;
        for (const auto& send : communications.Sends()) {
            ++counts[send.connection];
        }
        return counts;
    }

    HostCommunicationsFake communications;
    ConsoleConnectionRegistry registry;
    MessageStream stream;
};

TEST_F(ConsoleConnectionRegistryTest, BroadcastDropsOnlyTheConnectionWhoseSendFailed) {
    // The ids go in as 3, 1, 2 and are listed below as 1, 3: the registry keeps them in id order,
    // not in order of arrival.
    for (ConnectionId id : {3u, 1u, 2u}) {
        registry.Add(id);
    }
    communications.FailSendsTo(2);
    registry.Broadcast(stream);
    EXPECT_EQ(SendCounts(), (std::map<ConnectionId, size_t>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_THAT(registry.Connections(), ElementsAre(1u, 3u));

    // Connection 2 stays at one attempt while 1 and 3 reach two, because the first failure removed
    // it.
    registry.Broadcast(stream);
    EXPECT_EQ(SendCounts(), (std::map<ConnectionId, size_t>{{1, 2}, {2, 1}, {3, 2}}));
    const auto sent = communications.Sends().back();
    EXPECT_EQ(sent.bytes,
              std::vector<uint8_t>(stream.Data(), stream.Data() + stream.TotalLength()));
}

TEST_F(ConsoleConnectionRegistryTest, AddIsOnceAndBroadcastExceptLeavesOneOut) {
    registry.Broadcast(stream);
    EXPECT_TRUE(communications.Sends().empty());

    registry.Add(5);
    // The second Add of 5 changes nothing, so a single Remove empties the registry. Removing 9,
    // which was not added, has no effect either.
    registry.Add(5);
    registry.Remove(5);
    registry.Remove(9);
    EXPECT_THAT(registry.Connections(), IsEmpty());

    registry.Add(5);
    registry.Add(6);
    registry.BroadcastExcept(stream, 5);
    EXPECT_EQ(SendCounts(), (std::map<ConnectionId, size_t>{{6, 1}}));
}

TEST_F(ConsoleConnectionRegistryTest, MatchingPropertyFindsTheFirstConnectionInIdOrder) {
    for (ConnectionId id : {4u, 7u, 9u}) {
        registry.Add(id);
    }
    communications.SetProperty(7, kConnectionMatchProperty, 0xAB);
    communications.SetProperty(9, kConnectionMatchProperty, 0xAB);
    // Both 7 and 9 match and the lower id wins. A result of 0 means no match.
    EXPECT_EQ(registry.FindByProperty(0xAB), 7u);
    EXPECT_EQ(registry.FindByProperty(0xCD), 0u);
    EXPECT_EQ(registry.FindByProperty(0), 4u);  // an unreadable property counts as 0

    // The result is the number of sends: 1 here, although two connections match.
    EXPECT_EQ(registry.SendToMatching(stream, 0xAB), 1);
    EXPECT_EQ(registry.SendToMatching(stream, 0xCD), 0);
    EXPECT_EQ(SendCounts(), (std::map<ConnectionId, size_t>{{7, 1}}));
}

TEST_F(ConsoleConnectionRegistryTest, BuiltAndFilteredSendsDropFailedConnectionsToo) {
    for (ConnectionId id : {1u, 2u, 3u}) {
        registry.Add(id);
    }
    communications.SetProperty(2, 11, 200);
    communications.FailSendsTo(3);
    std::vector<uint32_t> keys;
    // The key is the connection's property 11, or 0 where none is set, hence 0, 200, 0. A builder
    // returning false skips the send, so connection 3 is not tried and stays registered.
    EXPECT_TRUE(registry.SendBuiltToEach(11, [&](uint32_t key, MessageStream& built) {
        keys.push_back(key);
        built.WriteUInt32(key);
        return key != 0;
    }));
    EXPECT_THAT(keys, ElementsAre(0u, 200u, 0u));
    EXPECT_EQ(SendCounts(), (std::map<ConnectionId, size_t>{{2, 1}}));
    EXPECT_THAT(registry.Connections(), ElementsAre(1u, 2u, 3u));  // nothing failed yet

    keys.clear();
    // With the id as key and a builder that accepts each one, 3 is now tried, fails and is
    // dropped, yet the call still returns true.
    EXPECT_TRUE(registry.SendBuiltToEach(ConsoleConnectionRegistry::kKeyIsConnectionId,
                                         [&](uint32_t key, MessageStream&) {
                                             keys.push_back(key);
                                             return true;
                                         }));
    EXPECT_THAT(keys, ElementsAre(1u, 2u, 3u));
    EXPECT_THAT(registry.Connections(), ElementsAre(1u, 2u));
    EXPECT_FALSE(registry.SendBuiltToEach(11, nullptr));

    // Connection 1 passes the filter, fails and is dropped; 2 is filtered out, so it is not tried
    // and stays.
    communications.FailSendsTo(1);
    registry.SendToEachAccepted(stream,
                                [](const MessageStream&, ConnectionId id) { return id == 1; });
    EXPECT_THAT(registry.Connections(), ElementsAre(2u));
}

}  // namespace
}  // namespace qnd::test
