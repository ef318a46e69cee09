/*
 * Counts detections, creating a protocol's entry at its first one.
 */
#include "protocol/DetectionStatistics.h"

namespace qnd {

void DetectionStatistics::CountDetection(ScanProtocol protocol, uint32_t code) {
    ++Protocols[static_cast<uint32_t>(protocol)].Counts[code];
}

}  // namespace qnd
