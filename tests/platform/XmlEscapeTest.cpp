#include "platform/XmlEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace qnd {
namespace {

TEST(XmlEscape, ReplacesMarkupCharacters) {
    std::u16string wide = u"a<b & \"c\"";
    XmlEscapeW(wide);
    EXPECT_EQ(wide, u"a&lt;b &amp; &quot;c&quot;");
    std::string narrow = "'x'>\n\r";
    XmlEscapeA(narrow);
    EXPECT_EQ(narrow, "&apos;x&apos;&gt;&#xA;\r");
}

TEST(XmlEscape, CharactersXmlDoesNotAllowBecomeTheReplacementCharacter) {
    std::u16string wide;
    for (char16_t c = 0; c < 0x20; ++c) {
        wide += c;
    }
    wide += u"\uFFFE\uFFFF";
    wide += static_cast<char16_t>(0xD800);
    wide += u"x\U0001F600";
    XmlEscapeW(wide);
    std::u16string expected(9, u'\uFFFD');
    expected += u"\t&#xA;\uFFFD\uFFFD\r";
    expected += std::u16string(18 + 3, u'\uFFFD');
    expected += u"x\U0001F600";
    EXPECT_EQ(wide, expected);

    std::string narrow("a\x01\x0B\xEF\xBF\xBE\xFF\xC3\xA9", 9);
    XmlEscapeA(narrow);
    EXPECT_EQ(narrow, "a\uFFFD\uFFFD\uFFFD\uFFFD\u00E9");
}

}  // namespace
}  // namespace qnd
