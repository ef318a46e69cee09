/*
 * Turns the stored scan options into the decisions a scan needs: which transfers are too big, and
 * which heuristic flag the engine gets.
 */
#include "protocol/ScanOptions.h"

#include <algorithm>

namespace qnd {

namespace {

constexpr uint32_t kHeuristicDefault = 0x2000;
constexpr uint32_t kHeuristicMedium = 0x4000;
constexpr uint32_t kHeuristicDeep = 0x8000;

}  // namespace

bool ScanOptions::RaiseBigFileSizeToLeast() {
    if (BigFileSizeMB >= kLeastBigFileSizeMB) {
        return false;
    }
    BigFileSizeMB = kLeastBigFileSizeMB;
    return true;
}

bool ScanOptions::IsBigFile(uint64_t bytes) const {
    // Raising the size to the least before the cast keeps a negative one from becoming a huge
    // limit. With 250, a transfer of 262144000 bytes is big and one byte less is not.
    const auto megabytes = static_cast<uint64_t>(std::max(BigFileSizeMB, kLeastBigFileSizeMB));
    return SkipBigFiles && bytes / kBytesPerMegabyte >= megabytes;
}

uint32_t ScanOptions::EngineScanFlags() const {
    if (!UseHeuristicScanning) {
        return 0;
    }
    switch (HeuristicLevel) {
        case 1:
            return kHeuristicMedium;
        case 2:
            return kHeuristicDeep;
        // Level 0 and any level out of range end here.
        default:
            return kHeuristicDefault;
    }
}

}  // namespace qnd
