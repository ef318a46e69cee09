#include "platform/TextConversion.h"

#include <gtest/gtest.h>

namespace qnd {
namespace {

TEST(TextConversion, Utf8RoundTrips) {
    const std::u16string samples[] = {u"",         u"plain",       u"\u00E9",
                                      u"\u20AC 5", u"\U0001F600x", u"\uFFFD"};
    for (const auto& text : samples) {
        EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    }
    EXPECT_EQ(WideToUtf8(u"\u00E9"), "\xC3\xA9");
    EXPECT_EQ(WideToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(TextConversion, NullGivesEmptyText) {
    EXPECT_EQ(WideToUtf8(static_cast<const char16_t*>(nullptr)), "");
    EXPECT_EQ(Utf8ToWide(static_cast<const char*>(nullptr)), u"");
    EXPECT_EQ(WideToAnsi(static_cast<const char16_t*>(nullptr)), "");
    EXPECT_EQ(AnsiToWide(static_cast<const char*>(nullptr)), u"");
}

TEST(TextConversion, InvalidUtf8BecomesReplacementCharacter) {
    struct Case {
        std::string bytes;
        std::u16string wide;
    };
    const Case cases[] = {
        {"\xC3", u"\uFFFD"},  // truncated at the end
        {"a\xC3"
         "b",
         u"a\uFFFDb"},                                      // missing continuation
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xFF", u"\uFFFD"},
        {"\x80x", u"\uFFFDx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.bytes), c.wide) << c.bytes.size();
    }
}

TEST(TextConversion, LoneSurrogatesBecomeReplacementCharacter) {
    const std::u16string high(1, char16_t(0xD800));
    const std::u16string low(1, char16_t(0xDC00));
    EXPECT_EQ(WideToUtf8(high), "\xEF\xBF\xBD");
    EXPECT_EQ(WideToUtf8(low + u"a"),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(WideToUtf8(u"a" + high), "a\xEF\xBF\xBD");
}

TEST(TextConversion, AnsiUsesWindows1252AndTheDefaultCharacter) {
    EXPECT_EQ(WideToAnsi(u"caf\u00E9 \u20AC"), "caf\xE9 \x80");
    EXPECT_EQ(AnsiToWide("caf\xE9 \x80"), u"caf\u00E9 \u20AC");
    EXPECT_EQ(WideToAnsi(u"\u0100\u4E2D."), "??.");
    EXPECT_EQ(WideToAnsi(u"\U0001F600"), "?");
}

}  // namespace
}  // namespace qnd
