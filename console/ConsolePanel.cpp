#include "console/ConsolePanel.h"

#include <atomic>
#include <utility>

namespace qnd {
namespace {

// The handle is read from the host's threads, the panel itself only on the window thread.
constinit std::atomic<WindowHandle> panelWindow{0};

// Owned here; plain, so that unloading never destroys a window after the window registry.
constinit Window* panel = nullptr;

}  // namespace

WindowHandle PanelWindow() {
    return panelWindow.load();
}

Window* PanelObject() {
    return panel;
}

void KeepPanel(std::unique_ptr<Window> kept) {
    ReleasePanel();
    panelWindow.store(kept == nullptr ? 0 : kept->Handle());
    panel = kept.release();
}

void ReleasePanel() {
    const std::unique_ptr<Window> released(std::exchange(panel, nullptr));
    panelWindow.store(0);
    if (released != nullptr) {
        released->Destroy();
    }
}

}  // namespace qnd
