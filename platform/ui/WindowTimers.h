// Window timers: each falls due on the process's tick count (platform/TickCount.h, which a test
// host drives) and reaches its window as a WM_TIMER message with the timer's identifier.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ui/Window.h"

namespace qnd {

// Starts, or restarts, the window's timer of that identifier; it fires on the window's thread,
// whichever thread set it. The identifier, or 0 when the handle names no window or the
// identifier is 0.
uintptr_t SetWindowTimer(WindowHandle window, uintptr_t id, uint32_t milliseconds);
// False when no such timer runs.
bool KillWindowTimer(WindowHandle window, uintptr_t id);
// Stops every timer of the window; the window system does it when the window is destroyed.
void ForgetWindowTimers(WindowHandle window);

// Posts one WM_TIMER for each due timer of the calling thread's windows, however long overdue,
// and schedules its next tick one interval from now; timers of destroyed windows are dropped.
// Returns how many were posted.
size_t PostDueTimerMessages();

// Due timers, then every posted message of the calling thread's windows.
size_t PumpWindowMessages();

}  // namespace qnd
