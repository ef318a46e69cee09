// A window's style and extended style bits. The scroll styles say which of the window's own
// scroll bars are shown.
#pragma once

#include <cstdint>

#include "platform/ui/Window.h"

namespace qnd {

inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;

struct WindowStyles {
    uint32_t style = 0;
    uint32_t extended = 0;
};

// Nothing for a handle that names no window; a change of the client size sends WM_SIZE.
void SetWindowStyles(WindowHandle window, WindowStyles styles);
// Both 0 for a handle that names no window.
WindowStyles GetWindowStyles(WindowHandle window);

// Whether the window takes input; a window starts enabled.
void EnableWindow(WindowHandle window, bool enabled);
// False for a handle that names no window.
bool IsWindowEnabled(WindowHandle window);

}  // namespace qnd
