/*
 * Checks that closing an UpdateActivity waits a bounded time for a run still inside, refuses
 * newcomers from then on, and succeeds once that run has left.
 */
#include "scanner/update/UpdateActivity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace qnd::test {
namespace {

constexpr auto kWait = std::chrono::seconds(20);

TEST(UpdateActivity, ABoundedCloseGivesUpOnARunThatStaysInsideAndLetsNothingNewIn) {
    UpdateActivity activity;
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(activity.StartThread([&activity, &entered, released] {
        const UpdateActivityVisit visit(activity);
        entered.set_value();
        released.wait_for(kWait);
    }));
    // Without this wait, Close could come before the thread has entered and would find nobody
    // inside.
    ASSERT_EQ(entered.get_future().wait_for(kWait), std::future_status::ready);
    EXPECT_FALSE(activity.Close(std::chrono::milliseconds(50)));
    EXPECT_FALSE(activity.Enter());
    EXPECT_FALSE(activity.StartThread([] {}));
    release.set_value();
    EXPECT_TRUE(activity.Close(kWait));
}

}  // namespace
}  // namespace qnd::test
