// Detection counts by threat type or by threat level.
#pragma once

#include <cstdint>
#include <map>

#include "framework/host/MessageStream.h"
#include "protocol/RecordFields.h"

namespace qnd {

class ThreatCountMap {
  public:
    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Map(self.Counts,
                   [](auto& countFields, auto& count) { countFields.Number32(count); });
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const ThreatCountMap&) const = default;

    // By threat type or level code, in ascending order.
    std::map<uint32_t, uint32_t> Counts;
};

}  // namespace qnd
