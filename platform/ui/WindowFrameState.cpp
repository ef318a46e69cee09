/*
 * Keeps the frame state of windows in one table under its own mutex and derives the client size
 * from it. A change measures that size before and after, and WM_SIZE goes out only once the lock
 * is released, so its handler may read or change frames itself.
 */
#include "platform/ui/WindowFrameState.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowSend.h"
#include "platform/ui/WindowSystemMetrics.h"

namespace qnd {
namespace {

struct FrameTable {
    std::mutex mutex;
    std::map<WindowHandle, WindowFrameState> windows;
};

// Never destroyed, as the window registry: windows may be destroyed after every static.
FrameTable& Frames() {
    static auto* const table = new FrameTable;
    return *table;
}

// A shown bar of its own takes the system's bar size, one pixel less on a bordered window,
// whose border it overlaps.
int OwnBarExtent(const WindowFrameState& state, int metric) {
    return GetSystemMetrics(metric) - ((state.styles.style & WS_BORDER) != 0 ? 1 : 0);
}

}  // namespace

// Adjusting an empty rectangle leaves just the frame's thickness. For example, a bordered window
// 200 wide with a frame of 2 and a 17-wide vertical bar keeps 200 - 2 - 16 = 182. A window smaller
// than its frame and bars gets 0.
WindowSize ClientSizeOf(const WindowFrameState& state) {
    WindowRect frame{0, 0, 0, 0};
    AdjustWindowRectEx(frame, state.styles.style, state.styles.extended);
    int width = state.size.width - frame.Width();
    int height = state.size.height - frame.Height();
    if ((state.styles.style & WS_VSCROLL) != 0) {
        width -= OwnBarExtent(state, SM_CXVSCROLL);
    }
    if ((state.styles.style & WS_HSCROLL) != 0) {
        height -= OwnBarExtent(state, SM_CYHSCROLL);
    }
    return {std::max(0, width), std::max(0, height)};
}

bool ChangeWindowFrame(WindowHandle window, const std::function<void(WindowFrameState&)>& change,
                       SizeNotice notice) {
    if (!IsWindow(window)) {
        return false;
    }
    WindowSize before;
    WindowSize after;
    {
        FrameTable& table = Frames();
        const std::lock_guard lock(table.mutex);
        // The first change to a window creates its entry with the defaults.
        WindowFrameState& state = table.windows[window];
        before = ClientSizeOf(state);
        // Runs with the non-recursive mutex held, so the change must not call back into this
        // table.
        change(state);
        after = ClientSizeOf(state);
    }
    if (notice == SizeNotice::Send && !(before == after)) {
        SendWindowMessage(window, WM_SIZE, 0, MakePointParameter(after.width, after.height));
    }
    return true;
}

WindowFrameState ReadWindowFrame(WindowHandle window) {
    if (!IsWindow(window)) {
        return {};
    }
    FrameTable& table = Frames();
    const std::lock_guard lock(table.mutex);
    const auto found = table.windows.find(window);
    // Looks up without inserting, so reading an unchanged window adds no entry.
    return found == table.windows.end() ? WindowFrameState{} : found->second;
}

void ForgetWindowFrame(WindowHandle window) {
    FrameTable& table = Frames();
    const std::lock_guard lock(table.mutex);
    table.windows.erase(window);
}

}  // namespace qnd
