#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui/Window.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowTimers.h"
#include "tests/support/WaitUntil.h"

namespace qnd::test {
namespace {

class RecordingWindow : public Window {
  public:
    explicit RecordingWindow(bool create = true) {
        if (create) {
            CreateHandle();
        }
    }
    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t) override {
        received.emplace_back(message, first);
        return 0;
    }
    std::vector<std::pair<uint32_t, uintptr_t>> received;
};

int discarded = 0;
void CountDiscard(uintptr_t, intptr_t) {
    ++discarded;
}

TEST(Window, PostedMessagesArriveInOrderOnlyWhenDispatched) {
    RecordingWindow window;
    ASSERT_TRUE(IsWindow(window.Handle()));
    EXPECT_TRUE(PostWindowMessage(window.Handle(), 2023, 4, 0));
    EXPECT_TRUE(PostWindowMessage(window.Handle(), 2023, 101, 0));
    EXPECT_TRUE(window.received.empty());
    EXPECT_EQ(DispatchPostedMessages(), 2u);
    EXPECT_EQ(window.received,
              (std::vector<std::pair<uint32_t, uintptr_t>>{{2023, 4}, {2023, 101}}));
}

TEST(Window, PostFromAnotherThreadReachesTheWindowsThread) {
    RecordingWindow window;
    std::thread([handle = window.Handle()] { PostWindowMessage(handle, 7, 1, 0); }).join();
    EXPECT_EQ(DispatchPostedMessages(), 1u);
    EXPECT_EQ(window.received.size(), 1u);
}

TEST(Window, DestroyedWindowRefusesPostsAndDiscardsWhatWaited) {
    discarded = 0;
    RecordingWindow window;
    const WindowHandle handle = window.Handle();
    ASSERT_TRUE(PostWindowMessage(handle, 1, 0, 0, CountDiscard));
    window.Destroy();
    EXPECT_EQ(discarded, 1);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window.Handle(), 0u);
    EXPECT_FALSE(PostWindowMessage(handle, 1, 0, 0, CountDiscard));
    EXPECT_EQ(discarded, 1);  // a refused post owns nothing
    EXPECT_EQ(DispatchPostedMessages(), 0u);
    window.Destroy();
}

TEST(Window, ItBelongsToTheThreadThatCreatesItsHandleNotToTheOneThatBuiltIt) {
    RecordingWindow window(false);
    EXPECT_FALSE(PostWindowMessage(window.Handle(), 1, 0, 0));  // no handle yet
    std::atomic<WindowHandle> handle = 0;
    std::atomic<bool> stop = false;
    std::atomic<size_t> deliveredThere = 0;
    std::thread owner([&] {
        handle = window.CreateHandle();
        while (!stop) {
            WaitForPostedMessages(std::chrono::milliseconds(10));
            deliveredThere += DispatchPostedMessages();
        }
    });
    const Deadline deadline(std::chrono::seconds(10));
    WaitUntil(
        deadline, [&] { return handle != 0; }, WaitClock::duration::zero());
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(PostWindowMessage(handle, 9, 2, 0));
    EXPECT_EQ(DispatchPostedMessages(), 0u);  // not this thread's window
    WaitUntil(
        deadline, [&] { return deliveredThere != 0; }, WaitClock::duration::zero());
    stop = true;
    owner.join();
    EXPECT_EQ(deliveredThere, 1u);
    EXPECT_EQ(window.received, (std::vector<std::pair<uint32_t, uintptr_t>>{{9, 2}}));
}

TEST(Window, WaitingForPostsEndsWithAPostOrTheTimeOut) {
    RecordingWindow window;
    EXPECT_FALSE(WaitForPostedMessages(std::chrono::milliseconds(1)));
    std::thread([handle = window.Handle()] { PostWindowMessage(handle, 3, 0, 0); }).join();
    EXPECT_TRUE(WaitForPostedMessages(std::chrono::seconds(10)));
    EXPECT_EQ(DispatchPostedMessages(), 1u);
}

TEST(Window, ATimerFiresOnTheWindowsThreadWhicheverThreadSetIt) {
    RecordingWindow window;
    size_t postedBySetter = 1;
    std::thread([&] {
        SetWindowTimer(window.Handle(), 5, 0);  // due at once
        postedBySetter = PostDueTimerMessages();
    }).join();
    EXPECT_EQ(postedBySetter, 0u);
    EXPECT_EQ(PumpWindowMessages(), 1u);
    EXPECT_EQ(window.received, (std::vector<std::pair<uint32_t, uintptr_t>>{{WM_TIMER, 5}}));
    EXPECT_TRUE(KillWindowTimer(window.Handle(), 5));
}

// A window withdrawn from another thread takes its timers with it.
TEST(Window, DestroyingAWindowEndsItsTimers) {
    RecordingWindow window;
    const WindowHandle handle = window.Handle();
    ASSERT_EQ(SetWindowTimer(handle, 5, 0), 5u);
    ASSERT_EQ(SetWindowTimer(handle, 6, 0), 6u);
    std::thread([&window] { window.Destroy(); }).join();
    EXPECT_FALSE(KillWindowTimer(handle, 5));
    EXPECT_FALSE(KillWindowTimer(handle, 6));
    EXPECT_EQ(PumpWindowMessages(), 0u);
    EXPECT_TRUE(window.received.empty());
}

TEST(Window, HandlesAreNotReused) {
    WindowHandle first = 0;
    {
        RecordingWindow window;
        first = window.Handle();
    }
    RecordingWindow later;
    EXPECT_NE(later.Handle(), first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(0));
}

}  // namespace
}  // namespace qnd::test
