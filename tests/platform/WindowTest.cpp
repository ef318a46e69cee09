#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "platform/Window.h"

namespace qnd::test {
namespace {

class RecordingWindow : public Window {
  public:
    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t) override {
        received.emplace_back(message, first);
        return 0;
    }
    std::vector<std::pair<uint32_t, uintptr_t>> received;
};

// Shared by whole test runs, so a test that reads it sets it to 0 first.
int discarded = 0;
void CountDiscard(uintptr_t, intptr_t) {
    ++discarded;
}

TEST(Window, PostedMessagesArriveInOrderOnlyWhenDispatched) {
    RecordingWindow window;
    ASSERT_TRUE(IsWindow(window.Handle()));
    EXPECT_TRUE(PostWindowMessage(window.Handle(), 2023, 4, 0));
    EXPECT_TRUE(PostWindowMessage(window.Handle(), 2023, 101, 0));
    // Posting only queues: the window hears nothing until this thread dispatches.
    EXPECT_TRUE(window.received.empty());
    EXPECT_EQ(DispatchPostedMessages(), 2u);
    EXPECT_EQ(window.received,
              (std::vector<std::pair<uint32_t, uintptr_t>>{{2023, 4}, {2023, 101}}));
}

TEST(Window, PostFromAnotherThreadReachesTheWindowsThread) {
    RecordingWindow window;
    // Joining before the dispatch makes sure that the message is already waiting, so the count of
    // 1 does not depend on timing.
    std::thread([handle = window.Handle()] { PostWindowMessage(handle, 7, 1, 0); }).join();
    EXPECT_EQ(DispatchPostedMessages(), 1u);
    EXPECT_EQ(window.received.size(), 1u);
}

TEST(Window, DestroyedWindowRefusesPostsAndDiscardsWhatWaited) {
    discarded = 0;
    RecordingWindow window;
    // Copied beforehand, because Handle() gives 0 once the window is destroyed and the old value
    // is still needed for the checks.
    const WindowHandle handle = window.Handle();
    ASSERT_TRUE(PostWindowMessage(handle, 1, 0, 0, CountDiscard));
    window.Destroy();
    // The message was not delivered, so its discard function runs instead, once, and already
    // during Destroy.
    EXPECT_EQ(discarded, 1);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window.Handle(), 0u);
    EXPECT_FALSE(PostWindowMessage(handle, 1, 0, 0, CountDiscard));
    EXPECT_EQ(discarded, 1);  // a refused post owns nothing
    EXPECT_EQ(DispatchPostedMessages(), 0u);
    // A second Destroy finds no handle and has to be harmless.
    window.Destroy();
}

TEST(Window, HandlesAreNotReused) {
    WindowHandle first = 0;
    {
        RecordingWindow window;
        first = window.Handle();
    }
    RecordingWindow later;
    // The first window is gone by now, yet its value must not return: an old handle kept somewhere
    // would otherwise reach the new window.
    EXPECT_NE(later.Handle(), first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(0));
}

}  // namespace
}  // namespace qnd::test
