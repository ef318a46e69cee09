/*
 * Keeps one focused handle per thread and checks it on each read, so a destroyed window stops
 * having the focus without any call here.
 */
#include "platform/ui/WindowFocus.h"

#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowSend.h"

namespace qnd {
namespace {

thread_local WindowHandle focused = 0;

}  // namespace

WindowHandle SetFocus(WindowHandle window) {
    const WindowHandle previous = GetFocus();
    if (!IsWindow(window) || previous == window) {
        return previous;
    }
    // Moved before either message goes out, so GetFocus already gives the new window during both.
    focused = window;
    if (previous != 0) {
        SendWindowMessage(previous, WM_KILLFOCUS, window, 0);
    }
    SendWindowMessage(window, WM_SETFOCUS, previous, 0);
    return previous;
}

WindowHandle GetFocus() {
    return IsWindow(focused) ? focused : 0;
}

}  // namespace qnd
