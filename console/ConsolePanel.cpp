#include "console/ConsolePanel.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/WindowMessages.h"
#include "platform/WindowSend.h"

namespace qnd {
namespace {

struct PanelSlot {
    std::mutex mutex;
    std::shared_ptr<Window> panel;
    bool ended = false;
};

// A panel still kept when the module unloads goes with it; the window system, which the module
// depends on, is still loaded then.
constinit PanelSlot slot;

PanelSlot& Slot() {
    return slot;
}

// A panel whose window's thread never answered stop: deleting it could pull it from under
// that thread.
void Abandon(std::shared_ptr<Window> panel) {
    static auto* const abandoned = new std::vector<std::shared_ptr<Window>>;
    abandoned->push_back(std::move(panel));
}

}  // namespace

WindowHandle PanelWindow() {
    PanelSlot& slot = Slot();
    const std::lock_guard lock(slot.mutex);
    return slot.panel == nullptr ? 0 : slot.panel->Handle();
}

std::shared_ptr<Window> PanelObject() {
    PanelSlot& slot = Slot();
    const std::lock_guard lock(slot.mutex);
    return slot.panel;
}

bool KeepPanel(std::shared_ptr<Window> panel) {
    PanelSlot& slot = Slot();
    const std::lock_guard lock(slot.mutex);
    if (slot.ended || slot.panel != nullptr) {
        return false;
    }
    slot.panel = std::move(panel);
    return true;
}

void ReleasePanel() {
    std::shared_ptr<Window> released;
    {
        PanelSlot& slot = Slot();
        const std::lock_guard lock(slot.mutex);
        slot.ended = true;
        released = std::move(slot.panel);
    }
    const WindowHandle window = released == nullptr ? 0 : released->Handle();
    if (window == 0) {
        return;  // no thread is inside a window that does not exist
    }
    const bool destroyed = RunOnWindowThread(
        window,
        [&released, window] {
            SendWindowMessage(window, WM_DESTROY, 0, 0);
            released->Destroy();
            released.reset();
        },
        kPanelStopTimeout);
    if (!destroyed) {
        Abandon(std::move(released));  // the window system logged the time-out
    }
}

}  // namespace qnd
