// A window's size and its client area: the size less the frame its styles give and the scroll
// bars of its own that are shown.
#pragma once

#include <cstdint>

#include "platform/ui/Window.h"

namespace qnd {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Sets the size without telling the window, as creation does before WM_CREATE.
void PlaceWindow(WindowHandle window, WindowSize size);
// A change of the client size sends WM_SIZE.
void SetWindowSize(WindowHandle window, WindowSize size);
// (0, 0) for a handle that names no window.
WindowSize GetWindowSize(WindowHandle window);
WindowSize GetClientSize(WindowHandle window);

// Grows the rectangle by the frame of the styles: one pixel a side for WS_BORDER, two more for
// WS_EX_CLIENTEDGE. Scroll bars are not part of it.
void AdjustWindowRectEx(WindowRect& rectangle, uint32_t style, uint32_t extended);

}  // namespace qnd
