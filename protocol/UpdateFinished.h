// Message 102: the end of an update run.
#pragma once

#include <cstdint>
#include <string>

#include "framework/host/MessageStream.h"
#include "protocol/RecordFields.h"

namespace qnd {

struct UpdateFinished {
    // The updater's result code.
    uint32_t Result = 0;
    std::u16string Message;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Number32(self.Result);
        fields.AnyText(self.Message);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const UpdateFinished&) const = default;
};

}  // namespace qnd
