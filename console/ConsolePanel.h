// The module's one status panel, absent until the console's control-panel entry makes it.
#pragma once

#include <memory>

#include "platform/Window.h"

namespace qnd {

// The panel's window, or 0 while there is none; any thread.
WindowHandle PanelWindow();

// The panel object, or null while there is none; on the window thread.
Window* PanelObject();

// Makes the window the panel, destroying an earlier one; on the window thread.
void KeepPanel(std::unique_ptr<Window> panel);

// Destroys the panel's window and deletes the panel; nothing when there is none. The stop
// callback calls it: a panel is never deleted behind the component's back.
void ReleasePanel();

}  // namespace qnd
