// Sent window messages: the sender waits for the window's answer.
#pragma once

#include <cstdint>

#include "platform/Window.h"

namespace qnd {

// On the window's own thread the window answers at once; from any other thread the message is
// queued for the window's thread and the call waits until that thread has delivered it. 0 when
// the handle names no window or the window goes before it answered.
intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t first, intptr_t second);

// The window layer's delivery of one queued message, sent ones included; on the window's thread.
void DeliverQueuedMessage(Window& window, uint32_t message, uintptr_t first, intptr_t second);

// The window when it lives on the calling thread, else null.
Window* FindWindowOfThisThread(WindowHandle window);

}  // namespace qnd
