// What the window layer keeps per window beside its procedure: styles, size, enabled state and
// scroll bars. Internal to the layer; its public faces are WindowStyles.h, WindowGeometry.h and
// WindowScrollBars.h.
#pragma once

#include <array>
#include <functional>

#include "platform/ui/Window.h"
#include "platform/ui/WindowGeometry.h"
#include "platform/ui/WindowScrollBars.h"
#include "platform/ui/WindowStyles.h"

namespace qnd {

struct ScrollBarState {
    ScrollInfo info;
    bool enabled = true;
    // The separate scroll-bar control that stands for this bar, 0 when the window's own bar does.
    WindowHandle control = 0;
};

struct WindowFrameState {
    WindowStyles styles;
    WindowSize size;
    bool enabled = true;
    bool refusesScrollPages = false;
    // By SB_HORZ, SB_VERT and SB_CTL (a scroll-bar control's own bar).
    std::array<ScrollBarState, 3> bars;
};

enum class SizeNotice { Send, Quiet };

// Runs the change on the window's state under the table's lock; false, with nothing run, for a
// handle that names no window. When the change alters the window's client size, the window is
// sent WM_SIZE with the new one after the lock is released, unless told to keep quiet.
bool ChangeWindowFrame(WindowHandle window, const std::function<void(WindowFrameState&)>& change,
                       SizeNotice notice = SizeNotice::Send);
// A copy of the state; the defaults for a handle that names no window.
WindowFrameState ReadWindowFrame(WindowHandle window);
// The client size the state gives.
WindowSize ClientSizeOf(const WindowFrameState& state);
// Called when the window is destroyed.
void ForgetWindowFrame(WindowHandle window);

}  // namespace qnd
