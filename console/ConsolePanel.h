// The module's one status panel, absent until the console's control-panel entry makes it and
// gone for good once the component stops. The host reaches it on several threads: the data
// thread makes it, the window thread creates, paints and destroys its window, and the stop
// thread ends it.
#pragma once

#include <chrono>
#include <memory>

#include "platform/ui/Window.h"

namespace qnd {

// How long stop waits for the host's threads to leave the panel and for its window to go.
inline constexpr std::chrono::milliseconds kPanelStopTimeout{5000};

// The panel's window, or 0 while there is none; any thread.
WindowHandle PanelWindow();

// One call from a host thread that reaches the panel other than through its window: it holds
// the panel while there is one, and stop waits for it to end. Any thread.
class PanelCall {
  public:
    PanelCall();
    // Lets the panel go first, so that a panel the stop has ended goes on this thread.
    ~PanelCall();
    PanelCall(const PanelCall&) = delete;
    PanelCall& operator=(const PanelCall&) = delete;

    // Null while there is no panel.
    const std::shared_ptr<Window>& Panel() const { return panel_; }

  private:
    std::shared_ptr<Window> panel_;
};

// Makes the object the panel; false, keeping nothing, when there is one already or the panels
// have ended. Any thread.
bool KeepPanel(std::shared_ptr<Window> panel);

// Ends the panels: none is kept or handed to a call from here on. Once the calls under way
// have ended, the panel's window, when it has one, is destroyed on the thread that owns it, or
// withdrawn here when that thread is busy elsewhere, and the panel is deleted once no delivery
// to it runs. All of it within kPanelStopTimeout: a host thread still inside the panel then
// keeps it alive rather than have it deleted under it. The stop callback calls it.
void ReleasePanel();

}  // namespace qnd
