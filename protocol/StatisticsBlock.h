// The statistics block of messages 1, 4 and 101: the scan counters, the update in progress, the
// bases date and the detections.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/host/MessageStream.h"
#include "framework/util/SystemTime.h"
#include "protocol/DetectionStatistics.h"
#include "protocol/RecordFields.h"

namespace qnd {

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
    // The updater's last journal action or error code.
    uint32_t UpdaterAction = 0;
    // Set by journal events 0 and 1.
    int32_t UpdatePercent = 0;
    int32_t UpdateProgressValue = 0;
    std::u16string StatusText = u"Ready";
    DetectionStatistics ThreatsByType;
    DetectionStatistics ThreatsByLevel;

    uint64_t Counter(ScanCounter counter) const { return Counters[static_cast<size_t>(counter)]; }
    bool operator==(const ScanActivity&) const = default;
};

// The bases date sits between the status text and the detections.
struct StatisticsBlock {
    ScanActivity Activity;
    SystemTime BasesDate;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        auto& activity = self.Activity;
        for (auto& counter : activity.Counters) {
            fields.Counter64(counter);
        }
        fields.Bool(activity.UpdateRunning);
        fields.Number32(activity.UpdaterAction);
        fields.Number32(activity.UpdatePercent);
        fields.Number32(activity.UpdateProgressValue);
        fields.AnyText(activity.StatusText);
        fields.Time(self.BasesDate);
        fields.Nested(activity.ThreatsByType);
        fields.Nested(activity.ThreatsByLevel);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const StatisticsBlock&) const = default;
};

}  // namespace qnd
