#include "scanner/UpdateActivity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>

namespace qnd::test {
namespace {

TEST(UpdateActivity, ABoundedCloseGivesUpOnARunThatStaysInsideAndLetsNothingNewIn) {
    UpdateActivity activity;
    std::latch entered(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(activity.StartThread([&activity, &entered, released] {
        const UpdateActivityVisit visit(activity);
        entered.count_down();
        released.wait();
    }));
    entered.wait();
    EXPECT_FALSE(activity.Close(std::chrono::milliseconds(50)));
    EXPECT_FALSE(activity.Enter());
    EXPECT_FALSE(activity.StartThread([] {}));
    release.set_value();
    EXPECT_TRUE(activity.Close(std::chrono::seconds(20)));
}

}  // namespace
}  // namespace qnd::test
