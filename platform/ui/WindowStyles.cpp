#include "platform/ui/WindowStyles.h"

#include "platform/ui/WindowFrameState.h"

namespace qnd {

void SetWindowStyles(WindowHandle window, WindowStyles styles) {
    ChangeWindowFrame(window, [styles](WindowFrameState& state) { state.styles = styles; });
}

WindowStyles GetWindowStyles(WindowHandle window) {
    return ReadWindowFrame(window).styles;
}

void EnableWindow(WindowHandle window, bool enabled) {
    ChangeWindowFrame(window, [enabled](WindowFrameState& state) { state.enabled = enabled; });
}

bool IsWindowEnabled(WindowHandle window) {
    return IsWindow(window) && ReadWindowFrame(window).enabled;
}

}  // namespace qnd
