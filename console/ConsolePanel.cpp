#include "console/ConsolePanel.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowSend.h"

namespace qnd {
namespace {

using Clock = std::chrono::steady_clock;

struct PanelSlot {
    std::mutex mutex;
    std::condition_variable callEnded;
    std::shared_ptr<Window> panel;
    int calls = 0;
    bool ended = false;
};

// A panel still kept when the module unloads goes with it; the window system's tables are
// never destroyed, so its window can still go then.
PanelSlot slot;

// A panel that a host thread is still inside: deleting it would pull it from under that thread.
void Abandon(std::shared_ptr<Window> panel) {
    static auto* const abandoned = new std::vector<std::shared_ptr<Window>>;
    abandoned->push_back(std::move(panel));
}

std::chrono::milliseconds Remaining(Clock::time_point deadline) {
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                    std::chrono::milliseconds(0));
}

// The panel's window is gone, on its thread or withdrawn here; true once its thread is out of it.
bool DestroyWindowOf(Window& panel, Clock::time_point deadline) {
    const WindowHandle window = panel.Handle();
    if (window == 0) {
        return true;  // no thread is inside a window that does not exist
    }
    const bool onItsThread = FindWindowOfThisThread(window) != nullptr;
    RunOnWindowThread(
        window,
        [&panel, window] {
            SendWindowMessage(window, WM_DESTROY, 0, 0);
            panel.Destroy();
        },
        Remaining(deadline));
    // When its thread did not take the task: nothing reaches the window from here on.
    panel.Destroy();
    return AwaitWindowDeliveries(window,
                                 onItsThread ? std::chrono::milliseconds(0) : Remaining(deadline));
}

}  // namespace

WindowHandle PanelWindow() {
    const std::lock_guard lock(slot.mutex);
    return slot.panel == nullptr ? 0 : slot.panel->Handle();
}

PanelCall::PanelCall() {
    const std::lock_guard lock(slot.mutex);
    ++slot.calls;
    panel_ = slot.panel;
}

PanelCall::~PanelCall() {
    panel_.reset();
    {
        const std::lock_guard lock(slot.mutex);
        --slot.calls;
    }
    slot.callEnded.notify_all();
}

bool KeepPanel(std::shared_ptr<Window> panel) {
    const std::lock_guard lock(slot.mutex);
    if (slot.ended || slot.panel != nullptr) {
        return false;
    }
    slot.panel = std::move(panel);
    return true;
}

void ReleasePanel() {
    const Clock::time_point deadline = Clock::now() + kPanelStopTimeout;
    std::shared_ptr<Window> released;
    bool callsEnded = false;
    {
        std::unique_lock lock(slot.mutex);
        slot.ended = true;
        released = std::move(slot.panel);
        callsEnded = slot.callEnded.wait_until(lock, deadline, [] { return slot.calls == 0; });
    }
    if (released == nullptr) {
        return;
    }
    const bool windowLeft = DestroyWindowOf(*released, deadline);
    if (!callsEnded || !windowLeft) {
        Abandon(std::move(released));  // the window system logged what did not answer
    }
}

}  // namespace qnd
