// Headless windows: each has a handle that stays safe to use after the window is gone, and a
// procedure that its thread's message queue delivers posted messages to. A window belongs to the
// thread that creates its handle, not to the one that built the object: it is dispatched to and
// destroyed there.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace qnd {

using WindowHandle = uintptr_t;

class WindowMessageQueue;

class Window {
  public:
    // No handle yet: nothing can be posted to the window.
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Gives the window its handle on the calling thread, which owns the window from then on:
    // what is posted or sent to it and its timers are delivered there. The handle; a window
    // that has one keeps it.
    WindowHandle CreateHandle();

    // 0 before the handle is created and once the window is destroyed; any thread.
    WindowHandle Handle() const { return handle_.load(); }

    // Withdraws the handle and discards what was posted to it and not yet delivered; a second
    // call does nothing.
    void Destroy();

    // Receives each posted message on the window's thread.
    virtual intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) = 0;

  private:
    std::atomic<WindowHandle> handle_{0};
    std::shared_ptr<WindowMessageQueue> queue_;
};

// True while the handle names a window that has not been destroyed.
bool IsWindow(WindowHandle window);

// Holds a window of the calling thread for one delivery to it, which AwaitWindowDeliveries
// waits for; no target when the handle names no window of the calling thread.
class WindowDelivery {
  public:
    explicit WindowDelivery(WindowHandle window);
    ~WindowDelivery();
    WindowDelivery(const WindowDelivery&) = delete;
    WindowDelivery& operator=(const WindowDelivery&) = delete;

    Window* Target() const { return window_; }

  private:
    const WindowHandle handle_;
    Window* window_ = nullptr;
};

// Waits at most the time-out until no delivery to the window runs, the window destroyed or
// not; true then, as its thread has left the window's code. On the window's own thread a
// delivery the caller is inside counts too, so it gives no time-out there.
bool AwaitWindowDeliveries(WindowHandle window, std::chrono::milliseconds timeout);

// Runs for a posted message that is never delivered, so that what its parameters own is freed.
using DiscardPostedMessage = void (*)(uintptr_t first, intptr_t second);

// Queues the message for the window's thread and returns at once; false, with nothing queued
// and nothing discarded, when the handle names no window. Safe from any thread.
bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t first, intptr_t second,
                       DiscardPostedMessage discard = nullptr);

// Delivers every message posted to the calling thread's windows, in posting order, including
// those posted while it runs; returns how many were delivered.
size_t DispatchPostedMessages();

// Waits until something is posted to the calling thread's windows or the time-out passes; true
// when something waits for delivery.
bool WaitForPostedMessages(std::chrono::milliseconds timeout);

}  // namespace qnd
