// The keyboard focus of the calling thread's windows: at most one window has it.
#pragma once

#include "platform/ui/Window.h"

namespace qnd {

// Moves the focus: the window losing it gets WM_KILLFOCUS, then the one gaining it WM_SETFOCUS.
// Returns the window that had it; nothing moves for a handle that names no window.
WindowHandle SetFocus(WindowHandle window);
// 0 when none of the thread's windows has it.
WindowHandle GetFocus();

}  // namespace qnd
