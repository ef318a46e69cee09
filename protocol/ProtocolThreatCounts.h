// Detection counts per protocol.
#pragma once

#include <cstdint>
#include <map>

#include "framework/host/MessageStream.h"
#include "protocol/RecordFields.h"
#include "protocol/ThreatCountMap.h"

namespace qnd {

// Holds one map of threat counts per protocol code and gives it a stream form.
class ProtocolThreatCounts {
  public:
    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        // After each protocol key the counts write or read themselves; the auto parameters let one
        // lambda serve both directions.
        fields.Map(self.Protocols,
                   [](auto& protocolFields, auto& counts) { protocolFields.Nested(counts); });
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    // What was read replaces the counts held here; nothing is added up.
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const ProtocolThreatCounts&) const = default;

    // By ScanProtocol code, in ascending order.
    std::map<uint32_t, ThreatCountMap> Protocols;
};

}  // namespace qnd
