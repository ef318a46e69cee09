// What HTTP responses are scanned and which block page answers a blocked one.
#pragma once

#include <cstdint>
#include <string>

#include "framework/host/MessageStream.h"
#include "protocol/BlockPageList.h"
#include "protocol/RecordFields.h"
#include "protocol/ResultPageMappings.h"

namespace qnd {

struct HttpSettings {
    bool Enabled = true;
    // Sites in the host data list named by NoScanSitesList are not scanned.
    bool DoNotScanSitesInList = false;
    // The content-type list named by ScanIgnoreTypesList is applied, as TypeScanMode says.
    bool ScanIgnoreTypesInList = false;
    int32_t TypeScanMode = 0;
    std::u16string NoScanSitesList;
    std::u16string ScanIgnoreTypesList;
    BlockPageList BlockPages;
    ResultPageMappings ResultPages;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Bool(self.Enabled);
        fields.Bool(self.DoNotScanSitesInList);
        fields.Bool(self.ScanIgnoreTypesInList);
        fields.Number32(self.TypeScanMode);
        fields.Text(self.NoScanSitesList);
        fields.Text(self.ScanIgnoreTypesList);
        fields.Nested(self.ResultPages);
        fields.Nested(self.BlockPages);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    // The page mapped to the result, else "BlockPage.html".
    std::u16string GetBlockPageForResult(int32_t resultCode) const;

    bool operator==(const HttpSettings&) const = default;
};

}  // namespace qnd
