// The signature databases as the engine reports them (messages 1 and 10).
#pragma once

#include <cstdint>

#include "framework/host/MessageStream.h"
#include "framework/util/SystemTime.h"

namespace qnd {

struct DatabaseInfo {
    uint32_t SignatureCount = 0;
    SystemTime BasesDate;

    void Write(MessageStream& stream) const;
    static DatabaseInfo Read(MessageStream& stream);
    bool operator==(const DatabaseInfo&) const = default;
};

}  // namespace qnd
