// The posted messages of one thread's windows, waiting for that thread to dispatch them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/ui/Window.h"

namespace qnd {

struct PostedMessage {
    WindowHandle window;
    uint32_t message;
    uintptr_t first;
    intptr_t second;
    DiscardPostedMessage discard;

    void Discard() const;
};

class WindowMessageQueue {
  public:
    // The calling thread's queue, made on first use; windows keep it alive.
    static std::shared_ptr<WindowMessageQueue> ForThisThread();
    // The queue of the thread that owns the window; null when the handle names no window.
    static std::shared_ptr<WindowMessageQueue> OfWindow(WindowHandle window);

    WindowMessageQueue() = default;
    // Discards whatever was never delivered.
    ~WindowMessageQueue();
    WindowMessageQueue(const WindowMessageQueue&) = delete;
    WindowMessageQueue& operator=(const WindowMessageQueue&) = delete;

    void Push(const PostedMessage& message);
    std::optional<PostedMessage> Pop();
    // The first message that matches, the others staying in their order.
    std::optional<PostedMessage> PopFirst(bool (*matches)(const PostedMessage&));
    // Discards the messages posted to that window.
    void DiscardFor(WindowHandle window);
    // True when a message waits, at once or within the time-out.
    bool WaitUntilNotEmpty(std::chrono::milliseconds timeout);

  private:
    std::mutex mutex_;
    std::condition_variable pushed_;
    std::deque<PostedMessage> messages_;
};

// Delivers a message taken from the calling thread's queue; false, discarding it, when its
// window is gone.
bool DeliverPostedMessage(const PostedMessage& posted);

}  // namespace qnd
