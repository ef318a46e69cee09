/*
 * Checks the UTF-16 helpers for length, case, comparison and white space, and the conversion
 * between single bytes and units in the Windows-1252 code page. The functions are called directly
 * and the tests share no state. Case folding is expected to stop at ASCII, and the code page must
 * convert back without loss.
 */
#include "platform/WideChar.h"

#include <gtest/gtest.h>

#include "platform/AnsiCodePage.h"

namespace qnd {
namespace {

TEST(WideChar, LengthOfNullIsZero) {
    EXPECT_EQ(WideLength(nullptr), 0u);
    EXPECT_EQ(WideLength(u"abc"), 3u);
}

TEST(WideChar, CaseMappingTouchesOnlyAsciiLetters) {
    EXPECT_EQ(ToLowerAscii(u'A'), u'a');
    EXPECT_EQ(ToUpperAscii(u'z'), u'Z');
    // É has a lower case form in Unicode but lies outside ASCII, so it comes back unchanged.
    EXPECT_EQ(ToLowerAscii(u'\u00C9'), u'\u00C9');
    EXPECT_EQ(ToUpperAscii(u'['), u'[');
}

TEST(WideChar, CompareNoCaseFoldsToLowerCase) {
    struct Case {
        std::u16string a, b;
        int sign;
    };
    const Case cases[] = {
        {u"Halvorn", u"hALVORN", 0},
        {u"abc", u"abd", -1},
        {u"ab", u"abc", -1},
        {u"", u"", 0},
        // '_' (0x5F) sorts after letters once they are folded to lower case, as _wcsicmp does.
        {u"A", u"_", 1},
        {u"Z", u"a", 1},
    };
    for (const auto& c : cases) {
        // Only the sign counts, so any positive result becomes 1 and any negative one -1. Swapping
        // the arguments must turn the sign round, which a sort relies on.
        const int result = CompareNoCase(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        EXPECT_EQ(-((result > 0) - (result < 0)), [&] {
            const int back = CompareNoCase(c.b, c.a);
            return (back > 0) - (back < 0);
        }());
    }
    EXPECT_TRUE(EqualsNoCase(std::string_view("PersistenceProviderInterface"),
                             std::string_view("persistenceproviderinterface")));
}

TEST(WideChar, WhiteSpaceIsTheCLocaleSet) {
    // The loop runs over the literal's array, terminating zero included, so that unit has to be
    // skipped.
    for (char16_t c : u" \t\n\v\f\r") {
        if (c != 0) {
            EXPECT_TRUE(IsWhiteSpace(c)) << int(c);
        }
    }
    EXPECT_FALSE(IsWhiteSpace(u'x'));
    EXPECT_FALSE(IsWhiteSpace(u'\u00A0'));
}

TEST(AnsiCodePage, MapsTheWindows1252Block) {
    EXPECT_EQ(AnsiByteToUnit(0x80), u'\u20AC');
    EXPECT_EQ(AnsiByteToUnit(0xE9), u'\u00E9');
    EXPECT_EQ(UnitToAnsiByte(u'\u20AC'), 0x80);
    EXPECT_EQ(UnitToAnsiByte(u'\u0081'), 0x81);
    EXPECT_FALSE(UnitToAnsiByte(u'\u0100').has_value());
    // Since each of the 256 bytes survives the way there and back, no two of them can share a
    // unit.
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(UnitToAnsiByte(AnsiByteToUnit(static_cast<uint8_t>(byte))), byte);
    }
}

}  // namespace
}  // namespace qnd
