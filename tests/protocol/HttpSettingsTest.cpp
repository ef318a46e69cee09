/*
 * Checks the HTTP settings record: the order of its fields in the stream, the block page list
 * nested at its end, and the lookup of a page for a scan result. One fully changed sample serves
 * as the counterpart of the default record, so each is read over the other and a field the reader
 * skipped would keep its old value.
 */
#include "protocol/HttpSettings.h"

#include <gtest/gtest.h>

#include "tests/protocol/RecordFormTesting.h"

namespace qnd {
namespace {

// Names go in through Insert in the order given; the list decides the order in which they come
// out.
BlockPageList Pages(std::u16string folder, std::initializer_list<std::u16string> names) {
    BlockPageList list;
    list.Folder = std::move(folder);
    for (const auto& name : names) {
        list.Pages.Insert(name);
    }
    return list;
}

// Moves every field written to the stream away from its default.
HttpSettings ChangedSettings() {
    HttpSettings http;
    http.Enabled = false;
    http.DoNotScanSitesInList = true;
    http.ScanIgnoreTypesInList = true;
    // Negative on purpose: it travels as 0xFFFFFFFE, its two's complement form.
    http.TypeScanMode = -2;
    http.NoScanSitesList = u"Trusted sites";
    http.ScanIgnoreTypesList = u"Media types";
    http.ResultPages.Pages = {{1, u"Virus.html"}, {8, u"Failure.html"}};
    http.BlockPages = Pages(u"\\opt\\qnd", {u"virus.html", u"Failure.html"});
    return http;
}

TEST(HttpSettings, DefaultForm) {
    // The first zero after the two list names counts the result pages. The empty text after it is
    // the block page folder, and the last zero counts the block pages.
    ExpectStreamForm(HttpSettings{},
                     WireBytes()
                         .Byte(1)
                         .Byte(0)
                         .Byte(0)
                         .UInt32(0)
                         .Text(u"")
                         .Text(u"")
                         .UInt32(0)
                         .Text(u"")
                         .UInt32(0),
                     ChangedSettings());
}

TEST(HttpSettings, FormOfChangedSettingsEndsWithTheBlockPages) {
    // The names were inserted as virus.html, then Failure.html, and are written in sorted order.
    // The result page pairs go by ascending code, each code followed by its name.
    ExpectStreamForm(ChangedSettings(),
                     WireBytes()
                         .Byte(0)
                         .Byte(1)
                         .Byte(1)
                         .UInt32(0xFFFFFFFE)
                         .Text(u"Trusted sites")
                         .Text(u"Media types")
                         .UInt32(2)
                         .UInt32(1)
                         .Text(u"Virus.html")
                         .UInt32(8)
                         .Text(u"Failure.html")
                         .Text(u"\\opt\\qnd")
                         .UInt32(2)
                         .Text(u"Failure.html")
                         .Text(u"virus.html"),
                     HttpSettings{});
}

TEST(HttpSettings, BlockPageListIsTheFolderThenTheNames) {
    // Inserted as b, A and written as A, b. This pair sorts the same way whether or not letter
    // case counts.
    ExpectStreamForm(Pages(u"pages", {u"b", u"A"}),
                     WireBytes().Text(u"pages").UInt32(2).Text(u"A").Text(u"b"), BlockPageList{});
}

TEST(HttpSettings, BlockPageForResult) {
    const HttpSettings unmapped;
    // With no mappings, any code gets the default page, including -1 and 11, which lie outside the
    // results 0 to 10.
    for (const int32_t code : {-1, 0, 1, 8, 10, 11}) {
        EXPECT_EQ(unmapped.GetBlockPageForResult(code), u"BlockPage.html") << code;
    }
    const HttpSettings mapped = ChangedSettings();
    EXPECT_EQ(mapped.GetBlockPageForResult(1), u"Virus.html");
    EXPECT_EQ(mapped.GetBlockPageForResult(8), u"Failure.html");
    // Code 3 has no entry in the sample, so a partly filled map still falls back to the default
    // for it.
    EXPECT_EQ(mapped.GetBlockPageForResult(3), u"BlockPage.html");
}

}  // namespace
}  // namespace qnd
