#include "scanner/ScanResultEvent.h"

namespace qnd {

bool RaiseHTTPScanResultEvent(const std::u16string&, FilterConnection, ScanResultEventData&) {
    // No script sees the event until the component's script classes are declared to the host.
    return false;
}

}  // namespace qnd
