// What to do with a transfer for each scan result.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "framework/host/MessageStream.h"
#include "protocol/RecordFields.h"
#include "protocol/ScanCodes.h"

namespace qnd {

struct ResultActionEntry {
    // The result this entry is for, normally equal to its key.
    int32_t ResultCode = 0;
    // Kept, stored and exchanged with the consoles; scanning does not use it.
    std::u16string PlanName;
    ScanAction Action = ScanAction::Block;
    // Kept, stored and exchanged with the consoles; scanning does not use it.
    bool SendNotification = false;

    bool operator==(const ResultActionEntry&) const = default;
};

class ResultActionTable {
  public:
    // Holds the defaults.
    ResultActionTable();

    // Adds the default entries that are missing and drops those of results that never block.
    void AddDefaults();
    // Inserts a copy under the entry's result code unless that code already has one.
    void Insert(const ResultActionEntry& entry);
    // The stored action of the result, which may be any number; Block for a result without an
    // entry.
    int32_t ActionFor(int32_t result) const;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Map(self.Entries, [](auto& entryFields, auto& entry) {
            entryFields.Number32(entry.ResultCode);
            entryFields.Number32(entry.Action);
            entryFields.Text(entry.PlanName);
            entryFields.Bool(entry.SendNotification);
        });
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    // Takes the table as sent, without the defaults.
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const ResultActionTable&) const = default;

    // By result code, in ascending order.
    std::map<uint32_t, ResultActionEntry> Entries;
};

}  // namespace qnd
