/*
 * Checks that the event stays set through any number of waits until it is reset, and that one Set
 * frees all waiting threads.
 */
#include "platform/ManualResetEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace qnd {
namespace {

using namespace std::chrono_literals;

TEST(ManualResetEvent, StaysSignalledUntilReset) {
    ManualResetEvent event;
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.WaitFor(10ms));
    event.Set();
    EXPECT_TRUE(event.WaitFor(0ms));
    // Returns at once only if the timed wait before it left the signal in place; otherwise the
    // test would hang here.
    event.Wait();
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_FALSE(event.WaitFor(10ms));
    EXPECT_TRUE(ManualResetEvent(true).IsSet());
}

TEST(ManualResetEvent, SetReleasesEveryWaiter) {
    ManualResetEvent event;
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i) {
        waiters.emplace_back([&] {
            event.Wait();
            ++released;
        });
    }
    // Gives the threads time to block. One that starts late still passes, because the signal stays
    // set.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(released, 0);
    event.Set();
    for (auto& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(released, 4);
}

}  // namespace
}  // namespace qnd
