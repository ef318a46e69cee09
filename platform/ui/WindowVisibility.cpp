/*
 * Keeps the handles of shown windows in one set for the whole process, guarded by a mutex, so a
 * live window that was never put there reads as hidden.
 */
#include "platform/ui/WindowVisibility.h"

#include <mutex>
#include <set>

namespace qnd {
namespace {

struct VisibleWindows {
    std::mutex mutex;
    std::set<WindowHandle> handles;
};

// Never destroyed, as the window registry: windows may be destroyed after every static.
VisibleWindows& Visible() {
    static auto* const visible = new VisibleWindows;
    return *visible;
}

}  // namespace

void ShowWindow(WindowHandle window, bool visible) {
    if (!IsWindow(window)) {
        return;
    }
    VisibleWindows& table = Visible();
    const std::lock_guard lock(table.mutex);
    if (visible) {
        table.handles.insert(window);
    } else {
        table.handles.erase(window);
    }
}

bool IsWindowVisible(WindowHandle window) {
    // An entry can outlast its window, since only hiding a live window erases it here, so
    // membership alone does not decide.
    if (!IsWindow(window)) {
        return false;
    }
    VisibleWindows& table = Visible();
    const std::lock_guard lock(table.mutex);
    return table.handles.contains(window);
}

}  // namespace qnd
