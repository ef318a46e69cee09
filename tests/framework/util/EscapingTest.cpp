#include <gtest/gtest.h>

#include <string>

#include "framework/util/HexText.h"
#include "framework/util/TextRewrite.h"
#include "framework/util/UrlEscape.h"

namespace qnd {
namespace {

TEST(HexText, WritesBytes) {
    const uint8_t bytes[] = {0x0A, 0xFF};
    std::u16string wide = u"old";
    // The old text is replaced, not extended, and the result counts bytes, not digits.
    EXPECT_EQ(BytesToHexW(wide, bytes, 2), 2);
    EXPECT_EQ(wide, u"0AFF");
    std::string narrow = "old";
    // The compact form drops a byte's leading zero: 0x0A gives "a", so "aff" could as well come
    // from 0xAF, 0x0F and cannot be split back.
    EXPECT_EQ(BytesToHexCompactA(narrow, bytes, 2), 2);
    EXPECT_EQ(narrow, "aff");
    EXPECT_EQ(BytesToHexA(narrow, bytes, 2), 2);
    EXPECT_EQ(narrow, "0AFF");
    EXPECT_EQ(BytesToHexCompactW(wide, bytes, -1), 0);
    EXPECT_EQ(wide, u"");
    const uint8_t digest[16] = {0xD4, 0x1D, 0x8C, 0xD9, 0x8F, 0x00, 0xB2, 0x04,
                                0xE9, 0x80, 0x09, 0x98, 0xEC, 0xF8, 0x42, 0x7E};
    EXPECT_EQ(DigestToHex(digest), u"d41d8cd98f00b204e9800998ecf8427e");
}

TEST(HexText, KeepsOnlyDigits) {
    EXPECT_EQ(KeepHexDigitsW(u"0x1F-ab:CD"), u"01fabcd");
    EXPECT_EQ(KeepHexDigitsA("G h 9"), "9");
    EXPECT_TRUE(IsHexDigit(u'F'));
    EXPECT_FALSE(IsHexDigit(u'g'));
}

TEST(HexText, ReadsBytes) {
    // length goes in as the buffer's capacity. For "abc" it comes out as 2, the bytes needed, even
    // when a capacity of 1 or a null buffer lets fewer be stored. An odd digit count leaves the
    // first digit alone in its byte, 0x0A then 0xBC; filtered "0x12" becomes 012, hence 0x00,
    // 0x12.
    struct Case {
        std::u16string text;
        bool filter, withBuffer;
        size_t capacity;
        size_t returned, length;
        std::basic_string<uint8_t> stored;
    };
    const Case cases[] = {
        {u"abc", false, true, 4, 2, 2, {0x0A, 0xBC}}, {u"abc", false, false, 4, 0, 2, {}},
        {u"abc", false, true, 1, 1, 2, {0x0A}},       {u"0x12", false, true, 4, 0, 4, {0x00}},
        {u"0x12", true, true, 4, 2, 2, {0x00, 0x12}}, {u"", false, true, 4, 0, 0, {0x00}},
    };
    for (const auto& c : cases) {
        uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        size_t length = c.capacity;
        EXPECT_EQ(HexToBytes(c.text, c.withBuffer ? buffer : nullptr, &length, c.filter),
                  c.returned);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(std::basic_string<uint8_t>(buffer, c.stored.size()), c.stored);
    }
    EXPECT_EQ(HexToBytes(u"ab", nullptr, nullptr, false), 0u);
    uint8_t byte = 0;
    size_t length = 1;
    EXPECT_EQ(HexToBytesA("7f", &byte, &length, false), 1u);
    EXPECT_EQ(byte, 0x7F);
}

TEST(UrlEscape, EncodesAllButTheSafeCharacters) {
    std::string text = "a/b c";
    UrlEncode(text);
    EXPECT_EQ(text, "a%2fb%20c");
    text = "\xE9&!$'()*+,-.:=@_~\x01";
    UrlEncode(text);
    EXPECT_EQ(text, "%e9%26!$'()*+,-.:=@_%7e%01");
}

TEST(UrlEscape, DecodesAndKeepsMalformedSequences) {
    struct Case {
        std::u16string text, decoded;
    };
    // An escape that is broken or cut short stays as text, %C3%A9 is joined as UTF-8 into one
    // character, and %00 ends the text.
    const Case cases[] = {
        {u"%41%zz%4", u"A%zz%4"}, {u"%C3%A9", u"\u00E9"}, {u"%4g!", u"%4g!"},
        {u"50%", u"50%"},         {u"a%00b", u"a"},       {u"\u00E9%20", u"\u00E9 "},
    };
    for (const auto& c : cases) {
        std::u16string text = c.text;
        UrlDecode(text);
        EXPECT_EQ(text, c.decoded);
    }
    std::u16string form = u"a+b%2Bc";
    FormDecode(form);
    // The plus becomes a blank, but the one decoded from %2B must stay a plus.
    EXPECT_EQ(form, u"a b+c");
}

TEST(TextRewrite, RewritesInPlace) {
    std::u16string path = u"a\\b\\c/d";
    EXPECT_EQ(BackslashesToSlashes(path), 2);
    EXPECT_EQ(path, u"a/b/c/d");
    std::u16string typed = u"ab\bc";
    ApplyBackspaces(typed);
    EXPECT_EQ(typed, u"ac");
    typed = u"\bx";
    ApplyBackspaces(typed);
    EXPECT_EQ(typed, u"x");
}

TEST(TextRewrite, ScrambleIsItsOwnInverse) {
    const std::u16string original = u"Proxy password \u00E9\U0001F600 !\t";
    std::u16string text = original;
    ScrambleTextByIndex(text);
    EXPECT_NE(text, original);
    // A NUL in the scrambled text would cut it short wherever it is handled as a terminated
    // string.
    EXPECT_EQ(text.find(u'\0'), text.npos);
    ScrambleTextByIndex(text);
    EXPECT_EQ(text, original);
}

}  // namespace
}  // namespace qnd
