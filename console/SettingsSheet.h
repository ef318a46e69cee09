// The settings sheet the panel's "Settings" task runs. The sheet works on its own copy and gives
// back the settings only when the user accepted them.
#pragma once

#include <functional>
#include <optional>

#include "console/BlockPageStore.h"
#include "scanner/records/PluginSettings.h"

namespace qnd {

struct SettingsSheetRequest {
    PluginSettings settings;
    BlockPageStore* blockPages = nullptr;
    bool dataListAvailable = false;
    int firstPage = 0;
};

using SettingsSheetRunner = std::function<std::optional<PluginSettings>(SettingsSheetRequest)>;

// The module's sheet; none until the console's dialogs provide it, and then the task does nothing.
void SetSettingsSheetRunner(SettingsSheetRunner runner);
const SettingsSheetRunner& GetSettingsSheetRunner();

}  // namespace qnd
