// The parts of the engine's messages, each read whole from a stream before the model takes it.
// Every Read raises MessageStreamError for a value that is missing or of another type.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/host/MessageStream.h"
#include "framework/util/SystemTime.h"
#include "protocol/DatabaseInfo.h"
#include "protocol/DetectionStatistics.h"
#include "protocol/EngineConfiguration.h"
#include "protocol/PluginSettings.h"

namespace qnd {

// The engine's three switches (messages 1 and 103).
struct EngineFlags {
    bool EngineLoaded = false;
    bool EngineReady = false;
    bool UpdaterLoaded = false;

    static EngineFlags Read(MessageStream& stream);
    bool operator==(const EngineFlags&) const = default;
};

// The engine's version with its folders and tuning values (message 1).
struct EngineConfigurationReport : EngineConfiguration {
    std::u16string EngineVersion;

    static EngineConfigurationReport Read(MessageStream& stream);
    bool operator==(const EngineConfigurationReport&) const = default;
};

inline constexpr size_t kScanCounterCount = 9;

// The counters in the order the statistics block carries them.
enum class ScanCounter : size_t {
    HttpInProgress,
    SmtpInProgress,
    Pop3InProgress,
    HttpScans,
    HttpInfected,
    SmtpScans,
    SmtpInfected,
    Pop3Scans,
    Pop3Infected,
};

// What the statistics block says about scans and the update in progress.
struct ScanActivity {
    std::array<uint64_t, kScanCounterCount> Counters{};
    bool UpdateRunning = false;
    uint32_t UpdaterAction = 0;
    int32_t UpdatePercent = 0;
    int32_t UpdateProgressValue = 0;
    std::u16string StatusText = u"Ready";
    DetectionStatistics ThreatsByType;
    DetectionStatistics ThreatsByLevel;

    uint64_t Counter(ScanCounter counter) const { return Counters[static_cast<size_t>(counter)]; }
    bool operator==(const ScanActivity&) const = default;
};

// The statistics block of messages 1, 4 and 101; the bases date sits between the status text
// and the detections.
struct StatisticsBlock {
    ScanActivity Activity;
    SystemTime BasesDate;

    static StatisticsBlock Read(MessageStream& stream);
};

// The rights of the console's user, non-zero when held (message 1).
struct ConsoleRights {
    uint32_t Panel = 0;
    uint32_t Settings = 0;
    uint32_t Update = 0;

    static ConsoleRights Read(MessageStream& stream);
    bool operator==(const ConsoleRights&) const = default;
};

// Message 1, in its order.
struct FullState {
    EngineFlags Engine;
    EngineConfigurationReport Configuration;
    DatabaseInfo Database;
    PluginSettings Settings;
    StatisticsBlock Statistics;
    ConsoleRights Rights;

    static FullState Read(MessageStream& stream);
};

// Message 102.
struct UpdateFinished {
    uint32_t Result = 0;
    std::u16string Message;

    static UpdateFinished Read(MessageStream& stream);
};

// Message 101: the journal event with the statistics as they stood before it, and the values
// its type carries.
struct UpdateEvent {
    uint32_t Type = 0;
    StatisticsBlock Before;
    uint32_t Value = 0;   // types 0, 1, 3, 4 and 5
    std::u16string Text;  // type 3

    static UpdateEvent Read(MessageStream& stream);
};

}  // namespace qnd
