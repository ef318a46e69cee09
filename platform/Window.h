// Headless windows: each has a handle that stays safe to use after the window is gone, and a
// procedure that its thread's message queue delivers posted messages to. A window is created,
// dispatched to and destroyed on one thread.
#pragma once

#include <cstdint>
#include <memory>

namespace qnd {

using WindowHandle = uintptr_t;

class WindowMessageQueue;

class Window {
  public:
    // Registers the window with the calling thread's queue.
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // 0 once the window is destroyed.
    WindowHandle Handle() const { return handle_; }

    // Withdraws the handle and discards what was posted to it and not yet delivered; a second
    // call does nothing.
    void Destroy();

    // Receives each posted message on the window's thread.
    virtual intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) = 0;

  private:
    WindowHandle handle_;
    std::shared_ptr<WindowMessageQueue> queue_;
};

// True while the handle names a window that has not been destroyed.
bool IsWindow(WindowHandle window);

// Runs for a posted message that is never delivered, so that what its parameters own is freed.
using DiscardPostedMessage = void (*)(uintptr_t first, intptr_t second);

// Queues the message for the window's thread and returns at once; false, with nothing queued
// and nothing discarded, when the handle names no window. Safe from any thread.
bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t first, intptr_t second,
                       DiscardPostedMessage discard = nullptr);

// Delivers every message posted to the calling thread's windows, in posting order, including
// those posted while it runs; returns how many were delivered.
size_t DispatchPostedMessages();

}  // namespace qnd
