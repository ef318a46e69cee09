// Scroll bars of windows: each window has a horizontal and a vertical bar of its own, shown
// while the window has the matching scroll style, each with a range, a page, a position and an
// enabled state. A separate scroll-bar control may stand for either bar; then every call for
// that bar goes to the control's bar, and the control is enabled or disabled where the window's
// own bar would be shown or hidden.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Window.h"
#include "platform/ui/WindowGeometry.h"

namespace qnd {

inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
// A scroll-bar control's own bar.
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

// A scroll message from a control goes back to the control first as this plus the message; a
// control that answers non-zero has handled it.
inline constexpr uint32_t kReflectedMessageBase = 0xBC00;

inline constexpr uint32_t SIF_RANGE = 0x1;
inline constexpr uint32_t SIF_PAGE = 0x2;
inline constexpr uint32_t SIF_POS = 0x4;

struct ScrollInfo {
    int min = 0;
    int max = 0;
    uint32_t page = 0;
    int pos = 0;
    bool operator==(const ScrollInfo&) const = default;
};

// Zeros for a handle that names no window.
ScrollInfo GetScrollInfo(WindowHandle window, int bar);
// Sets the parts the mask names; the page is kept within the range and the position within
// what the page leaves of it. False when the handle names no window or the window refuses
// pages and the mask holds one.
bool SetScrollInfo(WindowHandle window, int bar, uint32_t mask, const ScrollInfo& info);
bool SetScrollRange(WindowHandle window, int bar, int min, int max);
// Kept within the limit; the previous position.
int SetScrollPos(WindowHandle window, int bar, int pos);
int GetScrollPos(WindowHandle window, int bar);
// The largest position: the range's end less the page (but one).
int GetScrollLimit(WindowHandle window, int bar);

// The window's own bars (SB_HORZ, SB_VERT or SB_BOTH): shows or hides them by the scroll
// styles, which changes the client size.
void ShowScrollBar(WindowHandle window, int bar, bool show);
// The window's own bars, or a control's bar with SB_CTL.
void EnableScrollBar(WindowHandle window, int bar, bool enabled);

// Lets the control (any window) stand for the window's bar; 0 gives the bar back to the window.
void SetScrollBarControl(WindowHandle window, int bar, WindowHandle control);
// The control that stands for the bar, 0 when none does or it is gone.
WindowHandle GetScrollBarControl(WindowHandle window, int bar);
// For each bar of SB_HORZ, SB_VERT or SB_BOTH: its control is enabled or disabled, or else the
// window's own bar shown or hidden.
void SwitchScrollBar(WindowHandle window, int bar, bool on);

// Fault hook: the window's bars refuse a page, as an old system's would.
void RefuseScrollPages(WindowHandle window, bool refuse);

// Where a shown bar of the window's own is drawn, in window coordinates; the thumb is empty
// when the bar is disabled or has nothing to scroll.
struct ScrollBarArea {
    bool vertical = false;
    WindowRect track;
    WindowRect thumb;
};
std::vector<ScrollBarArea> ShownScrollBarAreas(WindowHandle window);
// The client area's place in window coordinates.
WindowRect ClientArea(WindowHandle window);

}  // namespace qnd
