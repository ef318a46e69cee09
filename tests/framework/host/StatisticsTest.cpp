/*
 * Registers a statistics provider with two counters and one action against a fake host service,
 * then checks both directions of traffic. Going out, the calls must reach the host in a fixed
 * order and carry the right texts and handles; coming back, the fake calls the functions in the
 * provider's descriptor, which note what they were told. Counter changes are also run from several
 * threads, and once with no service bound. The fixture's constructor binds the fake, so it is in
 * place before a test body starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/host/StatisticsRegistration.h"
#include "outside/host/DataConsumerFake.h"
#include "tests/framework/host/HostServiceTest.h"

namespace qnd::test {
namespace {

// Array order matters: it is the order of registration, and the ids handed out later follow it.
const StatisticsCounterName kCounters[] = {
    {u"HTTP Scans", u"The number of HTTP transfers scanned"},
    {u"HTTP Scans in progress", u"The number of HTTP transfers currently being scanned"},
};
const StatisticsAction kUpdate{u"Update", u"Check for updated signatures"};

// A provider whose callbacks keep what the host tells them.
struct TestProvider {
    // Static because the callbacks are plain functions that receive no object. The contents last
    // for the whole process, so the exact sizes checked below hold only while nothing else has
    // added entries.
    static inline std::vector<std::pair<std::u16string, CounterId>> added;
    static inline std::vector<std::u16string> removed;
    static inline std::vector<std::u16string> actions;

    static void QND_HOSTCALL Added(const char16_t* name, CounterId id) {
        added.emplace_back(name, id);
    }
    static void QND_HOSTCALL Removed(const char16_t* name) { removed.emplace_back(name); }
    // The name alone decides the answer, so reading 41 proves that the right name reached the
    // callback.
    static uint64_t QND_HOSTCALL Read(const char16_t* name) {
        return std::u16string(name) == u"HTTP Scans" ? 41 : 0;
    }
    static void QND_HOSTCALL Run(const char16_t* name) { actions.emplace_back(name); }

    static StatisticsProviderDescriptor Descriptor() {
        // The braces zero the fields that are not set below, and the head carries the size of the
        // whole descriptor.
        StatisticsProviderDescriptor descriptor{};
        descriptor.head.size = sizeof descriptor;
        descriptor.counterAdded = Added;
        descriptor.counterRemoved = Removed;
        descriptor.readCounter = Read;
        descriptor.runAction = Run;
        return descriptor;
    }
};

class StatisticsTest : public HostServiceTest {
  protected:
    StatisticsTest() { Bind(statistics, DataConsumer::Bind); }
    DataConsumerFake statistics;
    // A member, not a local, so the callbacks stay reachable for as long as the test runs; the
    // host is given its address.
    StatisticsProviderDescriptor descriptor = TestProvider::Descriptor();
};

TEST_F(StatisticsTest, ProviderThenCountersInOrderThenTheAction) {
    EXPECT_EQ(RegisterStatistics(u"Quendal AntiVirus for Halvorn", &descriptor, kCounters, kUpdate),
              DataConsumerFake::kProviderHandle);
    const auto calls = host.Log().Calls();
    // One provider, two counters and one action make four calls. ASSERT stops here on a mismatch,
    // because the lines below index into the list.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].entry, "DataConsumer::RegisterProvider");
    EXPECT_EQ(calls[1].texts[0], u"HTTP Scans");
    EXPECT_EQ(calls[2].texts[0], u"HTTP Scans in progress");
    EXPECT_EQ(calls[3].entry, "DataConsumer::AddAction");

    ASSERT_EQ(statistics.Providers().size(), 1u);
    EXPECT_EQ(statistics.Providers()[0].name, u"Quendal AntiVirus for Halvorn");
    EXPECT_EQ(statistics.Providers()[0].second, u"");
    // Compares addresses: the host gets the caller's own descriptor, so that object must stay
    // alive while the host may use it.
    EXPECT_EQ(statistics.Providers()[0].descriptor, &descriptor);
    const auto counters = statistics.Counters();
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[1].provider, DataConsumerFake::kProviderHandle);
    EXPECT_EQ(counters[1].description, u"The number of HTTP transfers currently being scanned");
    EXPECT_EQ(counters[1].value, 1u);
    const auto action = statistics.Actions().at(0);
    EXPECT_EQ(action.provider, DataConsumerFake::kProviderHandle);
    EXPECT_EQ(action.name, u"Update");
    EXPECT_EQ(action.first, 0u);
    EXPECT_EQ(action.second, 0u);
    EXPECT_EQ(action.recordSize, sizeof(StatisticsActionRecord));
    EXPECT_EQ(action.recordName, u"Update");
    EXPECT_EQ(action.recordDescription, u"Check for updated signatures");
    EXPECT_EQ(action.recordOne, 1u);
}

TEST_F(StatisticsTest, TheHostDrivesTheProviderCallbacks) {
    RegisterStatistics(u"Quendal AntiVirus for Halvorn", &descriptor, kCounters, kUpdate);
    // Ids are given out upwards from 20 in the order of registration, so the two counters get 20
    // and 21.
    statistics.AssignCounterIds(20);
    statistics.RemoveCounter(u"HTTP Scans");
    // The read still gives 41 after the removal, because the callback looks only at the name and
    // keeps no state of its own.
    EXPECT_EQ(statistics.ReadCounter(u"HTTP Scans"), 41u);
    statistics.RunAction(u"Update");
    ASSERT_EQ(TestProvider::added.size(), 2u);
    EXPECT_EQ(TestProvider::added[0], std::make_pair(std::u16string(u"HTTP Scans"), 20u));
    EXPECT_EQ(TestProvider::added[1],
              std::make_pair(std::u16string(u"HTTP Scans in progress"), 21u));
    EXPECT_EQ(TestProvider::removed, std::vector<std::u16string>{u"HTTP Scans"});
    EXPECT_EQ(TestProvider::actions, std::vector<std::u16string>{u"Update"});
}

TEST_F(StatisticsTest, ChangesAreAppliedByTheHostAtomically) {
    // A plain integer shared by four threads without a lock in the test. The total is exact only
    // if each change is applied as one indivisible step.
    uint64_t inProgress = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&inProgress] {
            for (int step = 0; step < 1000; ++step) {
                // Up, down, up leaves +1 per step, so 4 threads with 1000 steps each end at 4000.
                // They make 3 * 4000 = 12000 updates, of which 4000 are -1.
                ChangeCounter(5, &inProgress, +1);
                ChangeCounter(5, &inProgress, -1);
                ChangeCounter(5, &inProgress, +1);
            }
        });
    }
    for (auto& thread : threads) {
        // Joining comes before the checks, and before inProgress goes out of scope, since the
        // threads hold a reference to it.
        thread.join();
    }
    EXPECT_EQ(inProgress, 4000u);
    const auto updates = statistics.Updates();
    ASSERT_EQ(updates.size(), 12000u);
    EXPECT_EQ(updates[0].counter, 5u);
    EXPECT_EQ(std::count_if(updates.begin(), updates.end(),
                            [](const auto& update) { return update.change == -1; }),
              4000);
}

TEST_F(StatisticsTest, UnboundStatisticsRegisterUnderHandleZeroAndChangeNothing) {
    // Undoes the binding made by the fixture's constructor. Registration then returns handle 0,
    // and ChangeCounter leaves the number at 3 instead of changing it itself. The empty lists of
    // the fake confirm that nothing reached it.
    DataConsumer::Bind(nullptr);
    EXPECT_EQ(RegisterStatistics(u"Quendal AntiVirus for Halvorn", &descriptor, kCounters, kUpdate),
              0u);
    uint64_t counter = 3;
    ChangeCounter(1, &counter, 1);
    EXPECT_EQ(counter, 3u);
    EXPECT_TRUE(statistics.Providers().empty());
    EXPECT_TRUE(statistics.Counters().empty());
    EXPECT_TRUE(statistics.Updates().empty());
}

}  // namespace
}  // namespace qnd::test
