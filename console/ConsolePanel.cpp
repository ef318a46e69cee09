#include "console/ConsolePanel.h"

#include <atomic>

namespace qnd {
namespace {

// The handle is read from the host's threads, the panel itself only on the window thread.
constinit std::atomic<WindowHandle> panelWindow{0};

std::unique_ptr<Window>& Panel() {
    static std::unique_ptr<Window> panel;
    return panel;
}

}  // namespace

WindowHandle PanelWindow() {
    return panelWindow.load();
}

void KeepPanel(std::unique_ptr<Window> panel) {
    ReleasePanel();
    panelWindow.store(panel == nullptr ? 0 : panel->Handle());
    Panel() = std::move(panel);
}

void ReleasePanel() {
    std::unique_ptr<Window> panel = std::move(Panel());
    panelWindow.store(0);
    if (panel != nullptr) {
        panel->Destroy();
    }
}

}  // namespace qnd
