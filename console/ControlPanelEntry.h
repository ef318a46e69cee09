// The component's control-panel entry and the view callbacks through which the console creates
// the status panel's window, tells it when it is shown or hidden, fetches its help page and asks
// for its help.
#pragma once

#include "framework/host/ConsoleViewRecord.h"

namespace qnd {

class ConsoleStateModel;
class PanelCall;
class StatusPanelWnd;

inline constexpr char16_t kPanelHelpKey[] = u"HELP\\NAVIGATIONTREE\\ControlPanel\\QuendalAV";
inline constexpr uint32_t kPanelHelpPage = 9001;
inline constexpr uint32_t kComponentIcon = 9000;

// The call's status panel, or null while there is none; the call keeps it alive.
StatusPanelWnd* StatusPanelOf(const PanelCall& call);

// The record of the panel's view callbacks, handed to the console with the entry and help page.
const ConsoleViewRecord& PanelViewRecord();

// Once the model holds the panel right: makes the panel, then its entry and help page when the
// console has the nodes for them; nothing once the component has stopped. Run after the
// model's lock is released, on the thread that delivers the engine's messages.
void CreateControlPanelEntry(ConsoleStateModel& model);
// Makes the panel when there is none; otherwise tells a visible panel it is shown again, so it
// refreshes its tasks and statistics, through a send to its window's thread. Run after the
// model's lock is released, on the thread that delivers the engine's messages.
void ShowOrCreatePanel(ConsoleStateModel& model);

}  // namespace qnd
