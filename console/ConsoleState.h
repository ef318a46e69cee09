// Everything the console knows of the engine, as its last messages said it.
#pragma once

#include "protocol/DatabaseInfo.h"
#include "protocol/EngineFlags.h"
#include "protocol/FullState.h"
#include "protocol/PluginSettings.h"
#include "protocol/StatisticsBlock.h"

namespace qnd {

struct ConsoleState {
    EngineFlags Engine;
    EngineConfigurationReport Configuration;
    DatabaseInfo Database;
    PluginSettings Settings;
    ScanActivity Activity;
    ConsoleRights Rights;
    // Set once the host offers its data-list chooser.
    bool DataListAvailable = false;
};

}  // namespace qnd
