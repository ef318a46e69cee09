/*
 * Decodes the engine's messages into plain structures by reading their fields one after another
 * from a stream. The larger reports are built from the smaller ones: FullState chains flags,
 * configuration, database, settings, statistics and rights, and UpdateEvent embeds a whole
 * statistics block. The order of the reads is the message layout, so a field moved, added or left
 * out here shifts everything read after it.
 */
#include "console/EngineReports.h"

#include "protocol/SystemTimeForm.h"

namespace qnd {
namespace {

// Journal event types whose value follows the statistics block.
constexpr uint32_t kEventFirstProgress = 0;
constexpr uint32_t kEventSecondProgress = 1;
constexpr uint32_t kEventAction = 3;
constexpr uint32_t kEventUpdateResult = 4;
constexpr uint32_t kEventRetranslationResult = 5;

// A flag crosses the link as one byte, and a value other than 0 counts as true.
bool ReadFlag(MessageStream& stream) {
    return stream.ReadByte() != 0;
}

// A counter crosses the link as its 8 bytes, least significant first.
uint64_t ReadCounter(MessageStream& stream) {
    std::array<uint8_t, 8> bytes{};
    stream.ReadBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint64_t value = 0;
    // Runs from the last byte, the most significant, down to the first: 02 01 followed by six zero
    // bytes gives 1 * 256 + 2 = 258.
    for (size_t index = bytes.size(); index-- > 0;) {
        value = (value << 8) | bytes[index];
    }
    return value;
}

}  // namespace

EngineFlags EngineFlags::Read(MessageStream& stream) {
    EngineFlags flags;
    flags.EngineLoaded = ReadFlag(stream);
    flags.EngineReady = ReadFlag(stream);
    flags.UpdaterLoaded = ReadFlag(stream);
    return flags;
}

EngineConfigurationReport EngineConfigurationReport::Read(MessageStream& stream) {
    EngineConfigurationReport configuration;
    configuration.EngineVersion = stream.ReadWideString();
    configuration.BasePath = stream.ReadWideString();
    configuration.UpdatePath = stream.ReadWideString();
    configuration.DBPath = stream.ReadWideString();
    configuration.TempDBPath = stream.ReadWideString();
    configuration.ScanEngines = stream.ReadUInt32();
    configuration.ScanThreads = stream.ReadUInt32();
    configuration.RestrictScanQueueLength = ReadFlag(stream);
    configuration.ScanQueueLength = stream.ReadUInt32();
    configuration.HttpBufferHighWaterKB = stream.ReadUInt32();
    return configuration;
}

StatisticsBlock StatisticsBlock::Read(MessageStream& stream) {
    StatisticsBlock block;
    ScanActivity& activity = block.Activity;
    // The array's length decides how much is read, here 9 counters of 8 bytes, 72 in all.
    // ScanCounter indexes the same order.
    for (uint64_t& counter : activity.Counters) {
        counter = ReadCounter(stream);
    }
    activity.UpdateRunning = ReadFlag(stream);
    activity.UpdaterAction = stream.ReadUInt32();
    // Read as unsigned and converted back to signed, so 0xFFFFFFFF becomes -1; the progress value
    // below is treated alike.
    activity.UpdatePercent = static_cast<int32_t>(stream.ReadUInt32());
    activity.UpdateProgressValue = static_cast<int32_t>(stream.ReadUInt32());
    activity.StatusText = stream.ReadWideString();
    block.BasesDate = ReadSystemTime(stream);
    activity.ThreatsByType.Read(stream);
    activity.ThreatsByLevel.Read(stream);
    return block;
}

ConsoleRights ConsoleRights::Read(MessageStream& stream) {
    ConsoleRights rights;
    rights.Panel = stream.ReadUInt32();
    rights.Settings = stream.ReadUInt32();
    rights.Update = stream.ReadUInt32();
    return rights;
}

FullState FullState::Read(MessageStream& stream) {
    FullState state;
    state.Engine = EngineFlags::Read(stream);
    state.Configuration = EngineConfigurationReport::Read(stream);
    state.Database = DatabaseInfo::Read(stream);
    state.Settings.Read(stream);
    state.Statistics = StatisticsBlock::Read(stream);
    state.Rights = ConsoleRights::Read(stream);
    return state;
}

UpdateFinished UpdateFinished::Read(MessageStream& stream) {
    UpdateFinished finished;
    finished.Result = stream.ReadUInt32();
    finished.Message = stream.ReadWideString();
    return finished;
}

UpdateEvent UpdateEvent::Read(MessageStream& stream) {
    UpdateEvent event;
    event.Type = stream.ReadUInt32();
    // Read before the type is examined, because the block is there for every type.
    event.Before = StatisticsBlock::Read(stream);
    // The type decides what is left to read: a value for 0, 1, 4 and 5, a value and then a text
    // for 3. Another type reads nothing more, and Value and Text keep their defaults of 0 and
    // empty.
    switch (event.Type) {
        case kEventFirstProgress:
        case kEventSecondProgress:
        case kEventUpdateResult:
        case kEventRetranslationResult:
            event.Value = stream.ReadUInt32();
            break;
        case kEventAction:
            event.Value = stream.ReadUInt32();
            event.Text = stream.ReadWideString();
            break;
        default:
            break;
    }
    return event;
}

}  // namespace qnd
