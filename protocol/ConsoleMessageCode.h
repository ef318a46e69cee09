// The codes in the header of every message between the console and the engine.
#pragma once

#include <cstdint>

namespace qnd {

enum ConsoleMessageCode : uint16_t {
    kMessageStateRequest = 0,
    kMessageFullState = 1,
    kMessageUpdateNow = 2,
    kMessageStatisticsRequest = 3,
    kMessageStatistics = 4,
    kMessageSettings = 5,
    kMessageDatabaseInfo = 10,
    kMessageUpdateStarted = 100,
    kMessageUpdateEvent = 101,
    kMessageUpdateFinished = 102,
    kMessageEngineStatus = 103,
    kMessageSaveBlockPage = 200,
    kMessageBlockPageSaved = 201,
    kMessageDeleteBlockPage = 202,
};

}  // namespace qnd
