// Messages 200 to 202: a console saves or deletes a block page, and the engine says whether
// the save was made.
#pragma once

#include <cstdint>
#include <string>

#include "framework/host/MessageStream.h"
#include "protocol/RecordFields.h"

namespace qnd {

// Message 200.
struct SaveBlockPageRequest {
    std::u16string Name;
    // Every unit of the console's text crosses.
    std::u16string Html;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.AnyText(self.Name);
        fields.CountedText(self.Html);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const SaveBlockPageRequest&) const = default;
};

// Message 201.
struct BlockPageSaved {
    // 1 when the page was saved, 0 when not.
    uint32_t Saved = 0;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Number32(self.Saved);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const BlockPageSaved&) const = default;
};

// Message 202.
struct DeleteBlockPageRequest {
    std::u16string Name;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.AnyText(self.Name);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const DeleteBlockPageRequest&) const = default;
};

}  // namespace qnd
