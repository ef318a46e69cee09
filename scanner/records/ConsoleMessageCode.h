// The message codes of the link between the scanning component and its consoles.
#pragma once

#include <cstdint>

namespace qnd {

enum class ConsoleMessageCode : uint16_t {
    StateRequest = 0,
    State = 1,
    UpdateRequest = 2,
    StatisticsRequest = 3,
    Statistics = 4,
    Settings = 5,
    DatabaseInfo = 10,
    UpdateStarted = 100,
    UpdateEvent = 101,
    UpdateFinished = 102,
    EngineStatus = 103,
    SaveBlockPage = 200,
    BlockPageSaved = 201,
    DeleteBlockPage = 202,
};

}  // namespace qnd
