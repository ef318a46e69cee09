/*
 * Checks printf-style formatting into narrow and wide strings, comparing results with fixed texts.
 * FormatString replaces its target, AppendFormat adds to it and AllocFormat returns a heap buffer;
 * each gives the number of characters produced, or -1 for a refusal. Both engines take narrow and
 * wide arguments, converting between UTF-8 and UTF-16 where needed.
 */
#include "framework/util/StringFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/TextConversion.h"

namespace qnd {
namespace {

TEST(StringFormat, NarrowResultsMatch) {
    struct Case {
        std::string expected, actual;
    };
    // Passes the arguments on through C varargs, so each must have the type its conversion
    // expects; a null text needs its cast for that reason.
    auto f = [](const char* format, auto... args) {
        std::string s;
        FormatStringA(s, format, args...);
        return s;
    };
    // %ld and %lu take 32 bits here, on all platforms; 64 bits need %I64 or %lld. With %hd only
    // the low 16 bits count: 70000 - 65536 = 4464. A precision also cuts the replacement for a
    // null text, so %.3s gives "(nu". %p prints 16 uppercase digits without a prefix.
    const Case cases[] = {
        {"-5|7|4000000000", f("%d|%i|%u", -5, 7, 4000000000u)},
        {"ff|FF|0xff|10", f("%x|%X|%#x|%o", 255, 255, 255, 8)},
        {"-2147483648|4294967295", f("%ld|%lu", INT32_MIN, UINT32_MAX)},
        {"-9223372036854775808", f("%I64d", INT64_MIN)},
        {"18446744073709551615|ABCDEF0123", f("%I64u|%I64X", UINT64_MAX, 0xABCDEF0123ull)},
        {"8000000000|-1", f("%lld|%lld", 8000000000ll, -1ll)},
        {"80004005", f("%08X", 0x80004005u)},
        {"   42|42   |00042|+42| 42", f("%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42)},
        {"   1|2  |005", f("%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 5)},
        {"3.14|1.500000e+00|0.0001|1E+20", f("%.2f|%e|%g|%G", 3.14159, 1.5, 0.0001, 1e20)},
        {"text|abc|       pad|ab  |", f("%s|%.3s|%10s|%-4s|", "text", "abcdef", "pad", "ab")},
        {"wide\xC3\xA9|narrow|forced", f("%S|%hs|%ls", u"wide\u00E9", "narrow", u"forced")},
        {"a\xC3\xA9"
         "bc",
         f("%c%C%hc%lc", 'a', u'\u00E9', 'b', u'c')},
        {"100% (null)", f("100%% %s", static_cast<const char*>(nullptr))},
        {"(nu", f("%.3s", static_cast<const char*>(nullptr))},
        {"4464|4464", f("%hd|%hu", 70000, 70000)},
        {"0000000000001234", f("%p", reinterpret_cast<void*>(0x1234))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// Wide counterpart of the lambda above. It drops the return value, so refusals are tested by
// calling the formatter directly.
std::u16string W(const char16_t* format, auto... args) {
    std::u16string s;
    FormatStringW(s, format, args...);
    return s;
}

TEST(StringFormat, WideResultsMatch) {
    struct Case {
        std::u16string expected, actual;
    };
    // In the wide engine %s and %c take wide arguments and %S and %C narrow ones, the reverse of
    // the narrow engine. The prefixes h and l fix the width in either.
    const Case cases[] = {
        {u"Scan failure 80004005 scanning C:\\x.",
         W(u"Scan failure %08X scanning %s.", 0x80004005u, u"C:\\x")},
        {u"wide|narrow\u00E9|n|w", W(u"%s|%S|%hs|%ls", u"wide", "narrow\xC3\xA9", "n", u"w")},
        {u"-9223372036854775808|42", W(u"%I64d|%lu", INT64_MIN, 42u)},
        {u"a\u00E9b", W(u"%c%c%C", u'a', u'\u00E9', 'b')},
        {u"abc|      abcd|ab  |", W(u"%.3s|%10s|%-4s|", u"abcdef", u"abcd", u"ab")},
        {u"(null)", W(u"%s", static_cast<const char16_t*>(nullptr))},
        {u"%08u", W(u"%%08u")},
        {u"00000012", W(u"%08u", 12u)},
        {u"1.50 KB", W(u"%.2f %s", 1.5, u"KB")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideToUtf8(c.actual), WideToUtf8(c.expected));
    }
}

// Precision and width count characters in either engine, whatever form the argument has, so a
// multi-byte or surrogate-pair character is never cut and pads as one.
TEST(StringFormat, PrecisionAndWidthOfTextsCountCharacters) {
    // These take 1, 2, 3 and 4 bytes in UTF-8. The last also needs two UTF-16 units, so counting
    // bytes or units in place of characters would fail.
    const char* const characters[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    for (const char* character : characters) {
        const std::string one = character;
        const std::string narrow = one + one + one + one;
        const std::u16string wide = Utf8ToWide(narrow);
        // From four characters, %.2s keeps two, %5s adds one blank in front, %-5.3s keeps three
        // and adds two blanks behind, and %5.3s puts those two in front.
        const std::string expected =
            one + one + "| " + narrow + "|" + one + one + one + "  |" + "  " + one + one + one;
        SCOPED_TRACE(narrow);
        std::string result;
        FormatStringA(result, "%.2s|%5s|%-5.3s|%5.3s", narrow.c_str(), narrow.c_str(),
                      narrow.c_str(), narrow.c_str());
        EXPECT_EQ(result, expected) << "narrow engine, narrow argument";
        FormatStringA(result, "%.2S|%5S|%-5.3ls|%5.3S", wide.c_str(), wide.c_str(), wide.c_str(),
                      wide.c_str());
        EXPECT_EQ(result, expected) << "narrow engine, wide argument";
        EXPECT_EQ(WideToUtf8(W(u"%.2s|%5s|%-5.3s|%5.3ls", wide.c_str(), wide.c_str(), wide.c_str(),
                               wide.c_str())),
                  expected)
            << "wide engine, wide argument";
        EXPECT_EQ(WideToUtf8(W(u"%.2S|%5hs|%-5.3S|%5.3S", narrow.c_str(), narrow.c_str(),
                               narrow.c_str(), narrow.c_str())),
                  expected)
            << "wide engine, narrow argument";
    }
}

// With a precision the argument need not be terminated: nothing past the characters taken is read.
TEST(StringFormat, PrecisionReadsNoFurtherThanTheCharactersTaken) {
    // Neither array has a terminator. Precision 2 uses up all 3 bytes or both units, so looking
    // for one more character would read past the end.
    const char narrow[] = {'\xC3', '\xA9', 'x'};
    const char16_t wide[] = {u'\u00E9', u'x'};
    std::string result;
    FormatStringA(result, "%.2s|%.2S", narrow, wide);
    EXPECT_EQ(result, "\xC3\xA9x|\xC3\xA9x");
    EXPECT_EQ(W(u"%.2S|%.2s", narrow, wide), u"\u00E9x|\u00E9x");
}

TEST(StringFormat, LargeFloatFormatsCompletely) {
    std::string s;
    const int length = FormatStringA(s, "%.2f", 1e308);
    // 309 digits stand before the point, and ".00" adds three.
    EXPECT_EQ(length, 309 + 3);
    EXPECT_EQ(s.size(), 312u);
    EXPECT_EQ(s.substr(0, 4), "1000");
    EXPECT_EQ(W(u"%.2f", 1e308).size(), 312u);
}

TEST(StringFormat, OutputGrowsForLongTexts) {
    const std::u16string longText(100000, u'x');
    const std::u16string out = W(u"<%s>", longText.c_str());
    EXPECT_EQ(out.size(), 100002u);
    // The width alone can make the output long: one digit is padded to 5000 characters.
    EXPECT_EQ(W(u"%5000d", 1).size(), 5000u);
}

TEST(StringFormat, PercentNAndUnknownConversionsAreRefused) {
    std::string s = "kept";
    int written = 0;
    // The literal "abc" before the refused conversion must not reach the target either, so nothing
    // may be stored until the whole format is accepted.
    EXPECT_EQ(FormatStringA(s, "abc%n", &written), -1);
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(written, 0);
    EXPECT_EQ(FormatStringA(s, "%q"), -1);
    EXPECT_EQ(FormatStringA(s, "trailing %"), -1);
    EXPECT_EQ(AppendFormatA(s, "%n", &written), -1);
    EXPECT_EQ(s, "kept");
    std::u16string w = u"kept";
    EXPECT_EQ(FormatStringW(w, u"%n", &written), -1);
    EXPECT_EQ(w, u"kept");
}

TEST(StringFormat, AppendAddsAndFormatReplaces) {
    std::u16string w = u"start ";
    // Append returns the characters it added, 1, and not the new length of 7.
    EXPECT_EQ(AppendFormatW(w, u"%d", 1), 1);
    EXPECT_EQ(w, u"start 1");
    EXPECT_EQ(FormatStringW(w, u"%d", 2), 1);
    EXPECT_EQ(w, u"2");
    std::string n = "a";
    AppendFormatA(n, "%s", "b");
    EXPECT_EQ(n, "ab");
}

// AllocFormatW takes a va_list, which only a function with variable arguments can supply.
int CallAllocFormatW(char16_t** out, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = AllocFormatW(out, format, args);
    va_end(args);
    return result;
}

TEST(StringFormat, AllocFormatHandsBackATerminatedHeapBuffer) {
    char16_t* buffer = nullptr;
    // The length of 4 leaves out the terminator. The caller owns the buffer and releases it with
    // free; without an out pointer the call gives -1.
    EXPECT_EQ(CallAllocFormatW(&buffer, u"%s-%d", u"id", 7), 4);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::u16string(buffer), u"id-7");
    std::free(buffer);
    EXPECT_EQ(CallAllocFormatW(nullptr, u"x"), -1);
}

}  // namespace
}  // namespace qnd
