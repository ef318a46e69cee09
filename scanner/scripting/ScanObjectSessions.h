// How a script's scan object reaches its session: by the session's key, through the registry of
// session contexts, so that an object a script keeps past its session finds nothing instead of a
// context that is gone.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/host/Value.h"
#include "protocol/ScanCodes.h"

namespace qnd {

// What the scan object's members read of the session's context.
struct ScanObjectFlags {
    bool engineReady = false;
    bool scanEnabled = false;
};

// The key of the protocol's context for the host's session value, found or created and
// registered; nothing when no context comes back.
std::optional<uint32_t> OpenScanObjectSession(ScanProtocol protocol, const Value& session);
// Nothing once the session of the key has ended.
std::optional<ScanObjectFlags> ReadScanObjectFlags(uint32_t sessionKey);
// False once the session of the key has ended.
bool SetScanObjectEnabled(uint32_t sessionKey, bool enabled);

}  // namespace qnd
