#include "platform/ui/WindowGeometry.h"

#include "platform/ui/WindowFrameState.h"

namespace qnd {
namespace {

constexpr int kBorder = 1;
constexpr int kClientEdge = 2;

}  // namespace

void PlaceWindow(WindowHandle window, WindowSize size) {
    // The WM_SIZE that creation sends comes after WM_CREATE, so the size is set first quietly.
    ChangeWindowFrame(
        window, [size](WindowFrameState& state) { state.size = size; }, SizeNotice::Quiet);
}

void SetWindowSize(WindowHandle window, WindowSize size) {
    ChangeWindowFrame(window, [size](WindowFrameState& state) { state.size = size; });
}

WindowSize GetWindowSize(WindowHandle window) {
    return ReadWindowFrame(window).size;
}

WindowSize GetClientSize(WindowHandle window) {
    return ClientSizeOf(ReadWindowFrame(window));
}

void AdjustWindowRectEx(WindowRect& rectangle, uint32_t style, uint32_t extended) {
    const int frame = ((style & WS_BORDER) != 0 ? kBorder : 0) +
                      ((extended & WS_EX_CLIENTEDGE) != 0 ? kClientEdge : 0);
    rectangle.left -= frame;
    rectangle.top -= frame;
    rectangle.right += frame;
    rectangle.bottom += frame;
}

}  // namespace qnd
