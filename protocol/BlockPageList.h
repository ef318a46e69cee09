// The block-page folder and the names of the pages in it.
#pragma once

#include <string>

#include "framework/host/MessageStream.h"
#include "framework/host/PersistedStringSet.h"
#include "protocol/RecordFields.h"

namespace qnd {

struct BlockPageList {
    std::u16string Folder;
    // File names only, without the folder.
    PersistedStringSet Pages;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Text(self.Folder);
        fields.Nested(self.Pages);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const BlockPageList& other) const {
        return Folder == other.Folder && Pages.Entries() == other.Pages.Entries();
    }
};

}  // namespace qnd
