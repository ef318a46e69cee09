// What the engine has detected since the component was loaded, per protocol.
#pragma once

#include <cstdint>

#include "protocol/ProtocolThreatCounts.h"
#include "protocol/ScanCodes.h"

namespace qnd {

class DetectionStatistics : public ProtocolThreatCounts {
  public:
    // Adds one detection of the type or level code; absent counts start at 0.
    void CountDetection(ScanProtocol protocol, uint32_t code);
};

}  // namespace qnd
