// How deeply the engine looks and which transfers are too big to scan.
#pragma once

#include <cstdint>

#include "framework/host/MessageStream.h"
#include "protocol/RecordFields.h"

namespace qnd {

struct ScanOptions {
    // A smaller big-file size would make every transfer big, and none would be scanned.
    static constexpr int32_t kLeastBigFileSizeMB = 1;
    static constexpr uint64_t kBytesPerMegabyte = 1048576;

    bool UseHeuristicScanning = false;
    // 0, 1 or 2.
    int32_t HeuristicLevel = 0;
    bool SkipBigFiles = true;
    int32_t BigFileSizeMB = 250;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Bool(self.UseHeuristicScanning);
        fields.Number32(self.HeuristicLevel);
        fields.Bool(self.SkipBigFiles);
        fields.Number32(self.BigFileSizeMB);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    // Raises a big-file size below the least to the least; true when it did.
    bool RaiseBigFileSizeToLeast();
    // Whether a transfer of this many bytes passes unscanned: skipping is on and it holds at
    // least the big-file size in megabytes; a size below the least counts as the least.
    bool IsBigFile(uint64_t bytes) const;

    // The engine's per-scan flags for these options.
    uint32_t EngineScanFlags() const;

    bool operator==(const ScanOptions&) const = default;
};

}  // namespace qnd
