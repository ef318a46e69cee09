// The signature databases as the engine reports them (messages 1 and 10).
#pragma once

#include <cstdint>

#include "framework/host/MessageStream.h"
#include "framework/util/SystemTime.h"
#include "protocol/RecordFields.h"

namespace qnd {

// Crosses as the count and then the date, with no length or field marks between them, so both ends
// must agree on the order.
struct DatabaseInfo {
    uint32_t SignatureCount = 0;
    SystemTime BasesDate;

    // Self is const when writing and mutable when reading, so one body serves both directions.
    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Number32(self.SignatureCount);
        fields.Time(self.BasesDate);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const DatabaseInfo&) const = default;
};

}  // namespace qnd
