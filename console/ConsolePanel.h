// The module's one status panel, absent until the console's control-panel entry makes it and
// gone for good once the component stops. The host reaches it on several threads: the data
// thread makes it, the window thread creates, paints and destroys its window, and the stop
// thread ends it.
#pragma once

#include <chrono>
#include <memory>

#include "platform/Window.h"

namespace qnd {

// How long stop waits for the window's thread to destroy the panel's window.
inline constexpr std::chrono::milliseconds kPanelStopTimeout{5000};

// The panel's window, or 0 while there is none; any thread.
WindowHandle PanelWindow();

// The panel object, or null while there is none; any thread. The reference keeps it alive.
std::shared_ptr<Window> PanelObject();

// Makes the object the panel; false, keeping nothing, when there is one already or the panels
// have ended. Any thread.
bool KeepPanel(std::shared_ptr<Window> panel);

// Ends the panels: none is kept from here on. The current panel's window, when it has one, is
// destroyed on the thread that owns it, which may be inside it, and the panel deleted there;
// this waits for that at most kPanelStopTimeout and, when the window's thread does not answer,
// leaves the panel alive rather than delete it under that thread. The stop callback calls it.
void ReleasePanel();

}  // namespace qnd
