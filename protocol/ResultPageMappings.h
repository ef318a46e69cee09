// Which block page answers which scan result.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "framework/host/MessageStream.h"
#include "protocol/RecordFields.h"

namespace qnd {

class ResultPageMappings {
  public:
    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Map(self.Pages, [](auto& pageFields, auto& page) { pageFields.Text(page); });
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const ResultPageMappings&) const = default;

    // Every mapping whose name is no block-page name gets the default page instead.
    void ReplaceBadPageNames();
    // Every mapping to the page, in any letter case, gets the default page instead: the page
    // was deleted, and page names are told apart without letter case.
    void UnmapPage(std::u16string_view page);

    // Block-page file names by result code, in ascending order. A name need not be in the
    // page list; the page builder falls back then.
    std::map<uint32_t, std::u16string> Pages;
};

}  // namespace qnd
