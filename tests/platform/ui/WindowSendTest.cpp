#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/ManualResetEvent.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSend.h"
#include "tests/support/WaitUntil.h"

namespace qnd::test {
namespace {

using std::chrono::milliseconds;
constexpr milliseconds kTestTimeout{10000};
constexpr milliseconds kSenderTimeout{300};

class AnsweringWindow : public Window {
  public:
    AnsweringWindow() { CreateHandle(); }
    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) override {
        ++received;
        return static_cast<intptr_t>(message + first) + second;
    }
    std::atomic<int> received = 0;
};

// Dispatches the calling thread's posted messages until the condition holds or the test's
// time-out passes.
template <class Condition>
bool DispatchUntil(Condition condition) {
    const Deadline deadline(kTestTimeout);
    while (!condition()) {
        if (deadline.Passed()) {
            return false;
        }
        WaitForPostedMessages(milliseconds(5));
        DispatchPostedMessages();
    }
    return true;
}

TEST(SendWindowMessage, OnTheWindowsThreadTheWindowAnswersAtOnce) {
    AnsweringWindow window;
    EXPECT_EQ(SendWindowMessage(window.Handle(), 1000, 20, 3), 1023);
    EXPECT_EQ(window.received, 1);
    EXPECT_EQ(SendWindowMessage(0, 1, 2, 3), 0);
}

TEST(SendWindowMessage, FromAnotherThreadItWaitsForTheWindowsThreadToAnswer) {
    AnsweringWindow window;
    std::atomic<intptr_t> answer = -1;
    std::thread sender([&] { answer = SendWindowMessage(window.Handle(), 1391, 1, 1); });
    EXPECT_TRUE(DispatchUntil([&] { return answer != -1; }));
    sender.join();
    EXPECT_EQ(answer, 1393);
}

TEST(SendWindowMessage, AWindowDestroyedBeforeItAnswersGivesZero) {
    AnsweringWindow window;
    // Taken here: the window's thread changes the handle when it destroys the window.
    const WindowHandle handle = window.Handle();
    std::atomic<bool> sending = false;
    std::atomic<intptr_t> answer = -1;
    std::thread sender([&] {
        sending = true;
        answer = SendWindowMessage(handle, 5, 0, 0);
    });
    const Deadline deadline(kTestTimeout);
    WaitUntil(
        deadline, [&] { return sending.load(); }, WaitClock::duration::zero());
    // Destroying discards what waits for the window, the sent message included.
    while (answer == -1 && !deadline.Passed()) {
        window.Destroy();
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(window.received, 0);
}

TEST(SendWindowMessage, ASendTheWindowsThreadDoesNotTakeInTimeIsWithdrawn) {
    AnsweringWindow window;
    bool answered = true;
    intptr_t result = -1;
    std::thread([&] {
        answered = SendWindowMessageTimeout(window.Handle(), 7, 0, 0, milliseconds(20), result);
    }).join();
    EXPECT_FALSE(answered);
    EXPECT_EQ(result, -1);
    // The withdrawn message never reaches the window, though the thread pumps at last.
    DispatchPostedMessages();
    EXPECT_EQ(window.received, 0);
}

TEST(SendWindowMessage, ASendBeingDeliveredIsWaitedForPastItsTimeOut) {
    ManualResetEvent entered;
    struct SlowWindow : Window {
        explicit SlowWindow(ManualResetEvent& entered) : entered(entered) { CreateHandle(); }
        intptr_t OnMessage(uint32_t, uintptr_t, intptr_t) override {
            entered.Set();
            std::this_thread::sleep_for(2 * kSenderTimeout);  // past the sender's time-out
            return 42;
        }
        ManualResetEvent& entered;
    } window(entered);
    std::atomic<bool> answered = false;
    std::atomic<intptr_t> result = 0;
    std::thread sender([&] {
        intptr_t value = 0;
        answered = SendWindowMessageTimeout(window.Handle(), 7, 0, 0, kSenderTimeout, value);
        result = value;
    });
    EXPECT_TRUE(DispatchUntil([&] { return entered.IsSet(); }));
    sender.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(result, 42);
}

TEST(RunOnWindowThread, TheTaskRunsOnTheThreadThatOwnsTheWindow) {
    AnsweringWindow window;
    const std::thread::id owner = std::this_thread::get_id();
    EXPECT_TRUE(
        RunOnWindowThread(window.Handle(), [&] { EXPECT_EQ(std::this_thread::get_id(), owner); }));
    std::atomic<bool> ran = false;
    std::atomic<bool> done = false;
    std::thread caller([&] {
        ran = RunOnWindowThread(window.Handle(),
                                [&] { EXPECT_EQ(std::this_thread::get_id(), owner); });
        done = true;
    });
    EXPECT_TRUE(DispatchUntil([&] { return done.load(); }));
    caller.join();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(RunOnWindowThread(0, [] {}));
}

// A thread that waits for something else takes what is sent to its windows, in the order sent,
// and leaves what was posted for its pump.
TEST(DeliverSentMessages, TakesSentMessagesOnlyAndLeavesPostedOnesQueued) {
    struct RecordingWindow : Window {
        RecordingWindow() { CreateHandle(); }
        intptr_t OnMessage(uint32_t message, uintptr_t, intptr_t) override {
            received.push_back(message);
            return 0;
        }
        std::vector<uint32_t> received;
    } window;
    ASSERT_TRUE(PostWindowMessage(window.Handle(), 1, 0, 0));
    std::atomic<int> sent = 0;
    std::thread sender([&] {
        for (const uint32_t message : {2u, 3u}) {
            SendWindowMessage(window.Handle(), message, 0, 0);
            ++sent;
        }
    });
    const Deadline deadline(kTestTimeout);
    while (sent < 2 && !deadline.Passed()) {
        DeliverSentMessages();
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_EQ(window.received, (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(DispatchPostedMessages(), 1u);
    EXPECT_EQ(window.received, (std::vector<uint32_t>{2, 3, 1}));
}

// Another thread can tell when the window's thread has left the window's code, the window
// destroyed meanwhile or not.
TEST(AwaitWindowDeliveries, EndsWhenTheDeliveryThatRunsHasEnded) {
    ManualResetEvent entered;
    ManualResetEvent leave;
    struct HeldWindow : Window {
        HeldWindow(ManualResetEvent& entered, ManualResetEvent& leave)
            : entered(entered), leave(leave) {
            CreateHandle();
        }
        intptr_t OnMessage(uint32_t, uintptr_t, intptr_t) override {
            entered.Set();
            leave.WaitFor(kTestTimeout);
            Destroy();
            return 0;
        }
        ManualResetEvent& entered;
        ManualResetEvent& leave;
    } window(entered, leave);
    const WindowHandle handle = window.Handle();
    EXPECT_TRUE(AwaitWindowDeliveries(handle, milliseconds(0)));
    ASSERT_TRUE(PostWindowMessage(handle, 9, 0, 0));
    std::atomic<int> awaited = -1;
    std::thread other([&] {
        if (!entered.WaitFor(kTestTimeout)) {
            return;
        }
        awaited = AwaitWindowDeliveries(handle, milliseconds(0)) ? 1 : 0;
        leave.Set();
        awaited = awaited * 10 + (AwaitWindowDeliveries(handle, kTestTimeout) ? 1 : 0);
    });
    DispatchPostedMessages();
    other.join();
    EXPECT_EQ(awaited, 1);  // running first, ended then
    EXPECT_FALSE(IsWindow(handle));
}

}  // namespace
}  // namespace qnd::test
