// Message 1, the full state the engine answers a state request with.
#pragma once

#include <cstdint>
#include <string>

#include "framework/host/MessageStream.h"
#include "protocol/DatabaseInfo.h"
#include "protocol/EngineConfiguration.h"
#include "protocol/EngineFlags.h"
#include "protocol/PluginSettings.h"
#include "protocol/RecordFields.h"
#include "protocol/StatisticsBlock.h"

namespace qnd {

// The engine's version with its folders and tuning values.
struct EngineConfigurationReport : EngineConfiguration {
    // Declared after the inherited fields, yet first in the stream.
    std::u16string EngineVersion;

    // The base struct has no stream form of its own, so its fields are listed here; one added
    // there crosses only when it is added here too.
    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        // The texts use AnyText, so that they are read back whole whatever text tag the peer used.
        fields.AnyText(self.EngineVersion);
        fields.AnyText(self.BasePath);
        fields.AnyText(self.UpdatePath);
        fields.AnyText(self.DBPath);
        fields.AnyText(self.TempDBPath);
        fields.Number32(self.ScanEngines);
        fields.Number32(self.ScanThreads);
        fields.Bool(self.RestrictScanQueueLength);
        fields.Number32(self.ScanQueueLength);
        fields.Number32(self.HttpBufferHighWaterKB);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    // The defaulted comparison takes in the inherited fields as well as the version.
    bool operator==(const EngineConfigurationReport&) const = default;
};

// The rights of the console's user, non-zero when held.
struct ConsoleRights {
    // Rights start at 0, so a record not yet filled grants nothing.
    uint32_t Panel = 0;
    uint32_t Settings = 0;
    uint32_t Update = 0;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        // Each right crosses as a full 32-bit number, not as a one-byte switch, and keeps its
        // exact value.
        fields.Number32(self.Panel);
        fields.Number32(self.Settings);
        fields.Number32(self.Update);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const ConsoleRights&) const = default;
};

// Joins six records end to end without lengths between them, so a field added to any one of them
// shifts everything that follows it.
struct FullState {
    EngineFlags Engine;
    EngineConfigurationReport Configuration;
    DatabaseInfo Database;
    PluginSettings Settings;
    StatisticsBlock Statistics;
    ConsoleRights Rights;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        // Nested hands the stream to each record's own Write or Read, so the order inside a part
        // is settled by that part.
        fields.Nested(self.Engine);
        fields.Nested(self.Configuration);
        fields.Nested(self.Database);
        fields.Nested(self.Settings);
        fields.Nested(self.Statistics);
        fields.Nested(self.Rights);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    // All parts are read into a temporary first: if the rights, which come last, fail to read by
    // an exception, the flags and settings already read are dropped too.
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const FullState&) const = default;
};

}  // namespace qnd
