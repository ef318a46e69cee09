#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Window.h"
#include "platform/WindowSend.h"

namespace qnd::test {
namespace {

class AnsweringWindow : public Window {
  public:
    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) override {
        ++received;
        return static_cast<intptr_t>(message + first) + second;
    }
    std::atomic<int> received = 0;
};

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
    while (answer == -1) {
        DispatchPostedMessages();
        std::this_thread::yield();
    }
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
    while (!sending) {
        std::this_thread::yield();
    }
    // Destroying discards what waits for the window, the sent message included.
    while (answer == -1) {
        window.Destroy();
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(window.received, 0);
}

}  // namespace
}  // namespace qnd::test
