// Whether a window is shown; a window starts hidden.
#pragma once

#include "platform/ui/Window.h"

namespace qnd {

// Nothing for a handle that names no window.
void ShowWindow(WindowHandle window, bool visible);
// False for a hidden window and for a handle that names no window.
bool IsWindowVisible(WindowHandle window);

}  // namespace qnd
