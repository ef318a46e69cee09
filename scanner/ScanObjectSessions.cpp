#include "scanner/ScanObjectSessions.h"

namespace qnd {

// The registry of session contexts is not part of this component yet: until it is, no session
// has a context a script could reach.

std::optional<uint32_t> OpenScanObjectSession(ScanProtocol, const Value&) {
    return std::nullopt;
}

std::optional<ScanObjectFlags> ReadScanObjectFlags(uint32_t) {
    return std::nullopt;
}

bool SetScanObjectEnabled(uint32_t, bool) {
    return false;
}

}  // namespace qnd
