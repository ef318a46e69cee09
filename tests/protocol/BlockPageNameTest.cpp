#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "protocol/BlockPageName.h"
#include "protocol/ResultPageMappings.h"

namespace qnd {
namespace {

struct NameCase {
    std::u16string name;
    bool accepted;
};

// "a", the units, then ".html".
std::u16string NameWith(std::initializer_list<char16_t> units) {
    std::u16string name(u"a");
    name.append(units);
    return name.append(u".html");
}

TEST(BlockPageName, OnlyPlainHtmlFileNamesAreAccepted) {
    const NameCase cases[] = {
        {u"BlockPage.html", true},
        {u"virus.HTML", true},
        {u"Page with spaces.Html", true},
        {u"..html", true},
        {u"", false},
        {u".html", false},
        {u".", false},
        {u"..", false},
        {u"QndEng.so", false},
        {u"page.htm", false},
        {u"page.html.so", false},
        {u"..\\QndEng.html", false},
        {u"../QndEng.html", false},
        {u"sub/page.html", false},
        {u"/tmp/page.html", false},
        {u"C:page.html", false},
        {u"page.html:stream", false},
        {u"line\nbreak.html", false},
        {std::u16string(u"nul\0.html", 9), false},
        {u"delete\u007F.html", false},
        {u"next\u0085line.html", false},
        {u"c1\u0080.html", false},
        {u"c1\u009F.html", false},
        {u"nbsp\u00A0.html", true},
        {u"non\uFFFE.html", false},
        {u"non\uFFFF.html", false},
        {NameWith({0xD800}), false},
        {NameWith({0xDBFF}), false},
        {NameWith({0xDC00}), false},
        {NameWith({0xDFFF}), false},
        {NameWith({0xDC00, 0xD800}), false},
        {NameWith({0xD83D, 0xDE00, 0xDE00}), false},
        {std::u16string(u"page.html").append(1, char16_t{0xD83D}), false},
        {NameWith({0xD83D, 0xDE00}), true},
        {NameWith({0xFFFD}), true},
        {u"page.html.", false},
        {u"page.html ", false},
        {std::u16string(123, u'a') + u".html", true},
        {std::u16string(124, u'a') + u".html", false},
        // 128 units, but 374 bytes as a file name
        {std::u16string(123, u'\u20AC') + u".html", false},
        {std::u16string(83, u'\u20AC') + u".html", true},
        {std::u16string(84, u'\u20AC') + u".html", false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(IsBlockPageName(c.name), c.accepted) << std::string(c.name.begin(), c.name.end());
    }
}

TEST(BlockPageName, BadMappingsFallBackToTheDefaultPage) {
    ResultPageMappings mappings;
    // Code 1 has a good name and keeps it. Code 3 (a path with another ending) and code 8 (empty)
    // keep their keys and get the default page.
    mappings.Pages = {{1, u"Virus.html"}, {3, u"../QndEng.so"}, {8, u""}};
    mappings.ReplaceBadPageNames();
    EXPECT_EQ(mappings.Pages,
              (std::map<uint32_t, std::u16string>{
                  {1, u"Virus.html"}, {3, kDefaultBlockPage}, {8, kDefaultBlockPage}}));
}

}  // namespace
}  // namespace qnd
