// The script event a filter raises when a scan's result is not Clean: the script may change
// the action, the result and the content that answers the transfer.
#pragma once

#include <cstdint>
#include <string>

#include "framework/host/FilterDescriptors.h"

namespace qnd {

struct ScanResultEventData {
    // Replaces the block page when not empty.
    std::u16string ResponseContent;
    // A ScanAction, or whatever value a script set.
    int32_t Action = 0;
    int32_t Result = 0;
};

// Raises AVScanResult for an HTTP response with the session's text as the object name; the
// caller reads the data afterwards. True when a script handled the event.
bool RaiseHTTPScanResultEvent(const std::u16string& sessionText, FilterConnection connection,
                              ScanResultEventData& data);

}  // namespace qnd
