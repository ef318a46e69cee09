// Message 101: an updater journal event with the statistics as they stood before it, and the
// values its type carries.
#pragma once

#include <cstdint>
#include <string>

#include "framework/host/MessageStream.h"
#include "protocol/RecordFields.h"
#include "protocol/StatisticsBlock.h"
#include "protocol/UpdaterEventType.h"

namespace qnd {

struct UpdateEvent {
    uint32_t Type = 0;
    StatisticsBlock Before;
    uint32_t Value = 0;   // types 0, 1, 3, 4 and 5
    std::u16string Text;  // type 3

    // Types 4 and 5 end the update.
    bool EndsUpdate() const {
        return Type == kUpdaterEventUpdateResult || Type == kUpdaterEventRetranslationResult;
    }

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Number32(self.Type);
        fields.Nested(self.Before);
        switch (self.Type) {
            case kUpdaterEventProgress:
            case kUpdaterEventSecondProgress:
            case kUpdaterEventUpdateResult:
            case kUpdaterEventRetranslationResult:
                fields.Number32(self.Value);
                break;
            case kUpdaterEventAction:
                fields.Number32(self.Value);
                fields.AnyText(self.Text);
                break;
            default:
                break;
        }
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const UpdateEvent&) const = default;
};

}  // namespace qnd
