// Sent window messages: the sender waits, for a bounded time, for the window's answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/ui/Window.h"

namespace qnd {

// How long a send from another thread waits for the window's thread to take the message.
inline constexpr std::chrono::milliseconds kSendTimeout{5000};

// On the window's own thread the window answers at once. From any other thread the message is
// queued for the window's thread, whose pump delivers it, and the sender waits at most the
// time-out for that thread to take it: a message not taken by then is withdrawn and the
// time-out logged, while one being delivered is waited for, as its parameters must outlive the
// delivery. True, with the window's answer in result, when the window answered; false when the
// handle names no window, the window went before it answered or the time-out passed.
bool SendWindowMessageTimeout(WindowHandle window, uint32_t message, uintptr_t first,
                              intptr_t second, std::chrono::milliseconds timeout, intptr_t& result);

// A send bounded by kSendTimeout; the window's answer, or 0 when it gave none.
intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t first, intptr_t second);

// Runs the task on the thread that owns the window, as a send is delivered, and waits for it the
// same way; true when it ran. The task may delete the window.
bool RunOnWindowThread(WindowHandle window, const std::function<void()>& task,
                       std::chrono::milliseconds timeout = kSendTimeout);

// Delivers what other threads sent to the calling thread's windows, as a thread does while it
// waits for something else; posted messages stay queued. How many were delivered.
size_t DeliverSentMessages();

// The window layer's delivery of one queued message, sent ones included; on the window's thread.
void DeliverQueuedMessage(Window& window, uint32_t message, uintptr_t first, intptr_t second);

// The window when it lives on the calling thread, else null.
Window* FindWindowOfThisThread(WindowHandle window);

}  // namespace qnd
