/*
 * Checks the small text helpers: ASCII case change and trimming, replacing words while keeping
 * their case, splitting and joining lists, and matching hex text, wildcards and domain names. The
 * helpers do not depend on each other here; most tests walk through a table of inputs and expected
 * results. Several rows pin edge behaviour that callers could notice, such as the room a
 * replacement needs or where splitting stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/StringList.h"
#include "framework/util/TextCase.h"
#include "framework/util/TextMatch.h"
#include "framework/util/WordReplace.h"

namespace qnd {
namespace {

TEST(TextCase, ChangesOnlyAsciiLetters) {
    // Accented and Cyrillic letters stay as they are, and so do the bytes of a UTF-8 sequence in
    // the narrow form, which a change by code page could break.
    std::u16string wide = u"abz\u00E9\u00C9\u0434XY1";
    MakeUpperW(wide);
    EXPECT_EQ(wide, u"ABZ\u00E9\u00C9\u0434XY1");
    MakeLowerW(wide);
    EXPECT_EQ(wide, u"abz\u00E9\u00C9\u0434xy1");
    std::string narrow = "Mixed \xC3\xA9";
    MakeUpperA(narrow);
    EXPECT_EQ(narrow, "MIXED \xC3\xA9");
    MakeLowerA(narrow);
    EXPECT_EQ(narrow, "mixed \xC3\xA9");
    EXPECT_EQ(ToLowerCopyW(u"Text/HTML"), u"text/html");
}

TEST(TextCase, TrimsWhiteSpaceOnly) {
    struct Case {
        std::u16string text, left, right;
    };
    // The six ASCII white space characters are trimmed; the no-break space is not, neither as
    // U+00A0 nor as the byte A0 below.
    const Case cases[] = {
        {u"   ", u"", u""},
        {u"\t\r\n\v\f x \t", u"x \t", u"\t\r\n\v\f x"},
        {u"\u00A0x", u"\u00A0x", u"\u00A0x"},
        {u"", u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string left = c.text, right = c.text;
        TrimLeftW(left);
        TrimRightW(right);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
    std::string narrow = "ab  ";
    TrimRightA(narrow);
    EXPECT_EQ(narrow, "ab");
    narrow = "\xA0 ab";
    TrimLeftA(narrow);
    EXPECT_EQ(narrow, "\xA0 ab");
}

TEST(WordReplace, KeepsTheCaseOfTheReplacedText) {
    struct Case {
        std::u16string text, expected;
        bool changed;
    };
    const Case cases[] = {
        {u"Organisation", u"Organization", true},
        {u"INITIALISE", u"INITIALIZE", true},
        {u"Licences and licences", u"Licenses and licenses", true},
        {u"AUTHORISE", u"AUTHORIZE", true},
        {u"nothing to change", u"nothing to change", false},
        {u"UnAuthorised", u"UnAuthorized", true},
    };
    for (const auto& c : cases) {
        // The zeros supply the terminator, since the copy below brings in the characters alone.
        char16_t buffer[128] = {};
        std::copy(c.text.begin(), c.text.end(), buffer);
        EXPECT_EQ(ConvertToUsSpelling(buffer, 128), c.changed) << std::u16string(buffer).size();
        EXPECT_EQ(std::u16string(buffer), c.expected);
    }
}

TEST(WordReplace, CarriesCaseOntoALongerReplacement) {
    struct Case {
        std::u16string text, expected;
    };
    // The first three letters take their case from the letter they replace. The fourth has no
    // counterpart: after the all-lower abc it becomes w, while after Abc and ABc the replacement's
    // own W remains.
    const Case cases[] = {
        {u"ABC", u"XYZW"}, {u"abc", u"xyzw"}, {u"Abc", u"XyzW"}, {u"ABc", u"XYzW"}};
    for (const auto& c : cases) {
        char16_t buffer[16] = {};
        std::copy(c.text.begin(), c.text.end(), buffer);
        EXPECT_TRUE(ReplaceWordKeepCase(buffer, 16, u"ABC", u"xYzW", true));
        EXPECT_EQ(std::u16string(buffer), c.expected);
    }
    // Matching ignores case even with the last argument false; the replacement is then inserted
    // exactly as given.
    char16_t plain[16] = u"xABCx";
    EXPECT_TRUE(ReplaceWordKeepCase(plain, 16, u"abc", u"q", false));
    EXPECT_EQ(std::u16string(plain), u"xqx");
}

TEST(WordReplace, StopsWhenTheBufferHasNoRoom) {
    char16_t buffer[12] = u"abab";
    // Room for 4 + 3 < 12, then 5 + 3 < 12; the third would need 6 + 3 < 12 and there is no third.
    EXPECT_TRUE(ReplaceWordKeepCase(buffer, 9, u"a", u"xyz", false));
    // With a capacity of 9, the first replacement grows the text from 4 to 6 characters. For the
    // second a, 6 + 3 is no longer below 9, so it stays, and the call still reports a change.
    EXPECT_EQ(std::u16string(buffer), u"xyzbab");
    char16_t empty[4] = u"ab";
    // An empty search word is refused; it would match at every position.
    EXPECT_FALSE(ReplaceWordKeepCase(empty, 4, u"", u"x", false));
    EXPECT_FALSE(ReplaceWordKeepCase(empty, 4, u"abc", u"x", false));
}

TEST(WordReplace, FrameworkStringGetsTwiceItsLength) {
    // With twice the length as capacity, seven characters give 7 + 7 < 14, which fails, so a text
    // that consists of the word alone is not changed. One more character gives 8 + 7 < 16, and the
    // word is replaced.
    std::u16string exact = u"licence";
    EXPECT_FALSE(ConvertToUsSpelling(exact));
    EXPECT_EQ(exact, u"licence");
    std::u16string longer = u"licence.";
    EXPECT_TRUE(ConvertToUsSpelling(longer));
    EXPECT_EQ(longer, u"license.");
}

TEST(StringList, SplitStopsAtAnEmptyPiece) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> pieces;
    };
    // When the rest begins with a separator, splitting ends and the rest is taken whole: after a,
    // the text a,,b leaves ,b as the last piece. A separator at the very end still gives an empty
    // last piece, and empty text gives one empty piece.
    const Case cases[] = {
        {u"a,b,c", {u"a", u"b", u"c"}},
        {u"a,,b", {u"a", u",b"}},
        {u",a", {u",a"}},
        {u"a,", {u"a", u""}},
        {u"", {u""}},
    };
    for (const auto& c : cases) {
        // The entry put in beforehand shows that pieces are appended and the list is not cleared.
        std::vector<std::u16string> list{u"kept"};
        SplitToStringList(c.text, u',', list);
        std::vector<std::u16string> expected{u"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(list, expected);
    }
}

TEST(StringList, Joins) {
    EXPECT_EQ(JoinStringList({}, u';'), u"");
    EXPECT_EQ(JoinStringList({u"one"}, u';'), u"one");
    EXPECT_EQ(JoinStringList({u"a", u"", u"b"}, u';'), u"a;;b");
}

TEST(TextMatch, HexText) {
    // Blanks between digits are allowed, but at least one character is required, and the x of a 0x
    // prefix is not a digit.
    EXPECT_TRUE(IsHexText("0A ff"));
    EXPECT_FALSE(IsHexText(""));
    EXPECT_FALSE(IsHexText(nullptr));
    EXPECT_FALSE(IsHexText("0x1F"));
}

TEST(TextMatch, Wildcards) {
    struct Case {
        std::u16string text, pattern;
        bool caseSensitive, matches;
    };
    // A star also stands for no characters, so a* matches a, while a question mark needs exactly
    // one. The pattern a** does not match a, although ** matches ab. The row abcbd needs the star
    // to try again at the second b.
    const Case cases[] = {
        {u"report.txt", u"*.TXT", false, true},
        {u"report.txt", u"*.TXT", true, false},
        {u"a", u"a*", true, true},
        {u"", u"*", true, true},
        {u"", u"?", true, false},
        {u"abc", u"a?c", true, true},
        {u"abc", u"a?", true, false},
        {u"abcbd", u"a*b*d", true, true},
        {u"abc", u"*b*", true, true},
        {u"abc", u"*x*", true, false},
        {u"a", u"a**", true, false},
        {u"", u"", true, true},
        {u"ab", u"**", true, true},
        {u"x", u"", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WildcardMatchW(c.text, c.pattern, c.caseSensitive), c.matches)
            << std::string(c.pattern.begin(), c.pattern.end());
    }
    EXPECT_TRUE(WildcardMatchA("WWW.Example.com", "*.example.*", false));
}

TEST(TextMatch, ManyStarsStayFast) {
    // The text has no b, so the pattern must fail after all its stars. A matcher that tried every
    // split between the stars would need a number of steps that explodes with 4000 characters.
    const std::string text(4000, 'a');
    const std::string pattern = "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
    EXPECT_FALSE(WildcardMatchA(text, pattern, true));
    EXPECT_TRUE(WildcardMatchA(text + "b", pattern, true));
}

TEST(TextMatch, NameWithinDomain) {
    struct Case {
        std::string name, domain;
        bool allowSubdomain, matches;
    };
    // The domain must match whole labels: ab.c ends in b.c but has no dot before it, so it is no
    // subdomain. An equal name matches with or without the flag, and case is ignored.
    const Case cases[] = {
        {"a.b.c", "b.c", true, true}, {"ab.c", "b.c", true, false},   {"b.c", "b.c", true, true},
        {"B.C", "b.c", false, true},  {"a.b.c", "b.c", false, false}, {"c", "b.c", true, false},
        {"A.B.C", "b.C", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameMatchesA(c.name, c.domain, c.allowSubdomain), c.matches) << c.name;
        const std::u16string name(c.name.begin(), c.name.end());
        const std::u16string domain(c.domain.begin(), c.domain.end());
        EXPECT_EQ(NameMatchesW(name, domain, c.allowSubdomain), c.matches) << c.name;
    }
}

}  // namespace
}  // namespace qnd
