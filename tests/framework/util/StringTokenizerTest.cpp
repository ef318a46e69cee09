/*
 * Splits texts into tokens at a set of delimiter characters and joins them again, mostly with
 * paths. The split keeps one empty token for a leading delimiter, but copies made by Range,
 * WithoutLast and Concat drop empty ones.
 */
#include "framework/util/StringTokenizer.h"

#include <gtest/gtest.h>

#include "platform/TextConversion.h"

namespace qnd {
namespace {

using Tokens = std::vector<std::u16string>;

TEST(StringTokenizer, SplitsAtAnyDelimiter) {
    struct Case {
        std::u16string text;
        Tokens tokens;
    };
    // Runs of delimiters count as one and a trailing one adds nothing. Three leading backslashes
    // therefore still give a single empty token.
    const Case cases[] = {
        {u"C:\\Programs\\X\\", {u"C:", u"Programs", u"X"}},
        {u"C:/Programs/X", {u"C:", u"Programs", u"X"}},
        {u"\\a\\\\b\\", {u"", u"a", u"b"}},
        {u"\\\\\\server\\share", {u"", u"server", u"share"}},
        {u"\\/\\", {u""}},
        {u"plain", {u"plain"}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringTokenizer(c.text, PathDelimiters).Tokens(), c.tokens);
    }
    EXPECT_TRUE(StringTokenizer(u"a\\b", u"").Tokens().empty());
}

TEST(StringTokenizer, RebuildsOneCleanPathFromAnyFolderSpelling) {
    for (const char16_t* folder :
         {u"C:\\Programs\\X\\", u"C:\\Programs\\X", u"C:/Programs/X/", u"C:\\Programs//X"}) {
        StringTokenizer path(folder, PathDelimiters);
        path.Append(u"a.html");
        EXPECT_EQ(path.JoinWith(u"\\"), u"C:\\Programs\\X\\a.html") << WideToUtf8(folder);
    }
    // Both leading backslashes become one empty token, so joining brings back just one.
    EXPECT_EQ(StringTokenizer(u"\\\\host\\share\\", PathDelimiters).JoinWith(u"\\"),
              u"\\host\\share");
}

TEST(StringTokenizer, AppendKeepsTheEmptyFirstPieceButCopiesDropEmptyTokens) {
    StringTokenizer tokens(u"a", PathDelimiters);
    tokens.Append(u"\\b/c");
    tokens.Append(u"");
    EXPECT_EQ(tokens.Tokens(), (Tokens{u"a", u"", u"b", u"c"}));
    // Both ends are inclusive, so 0 to 3 covers all four tokens, less the empty one. An end past
    // the last token is cut back.
    EXPECT_EQ(tokens.Range(0, 3).Tokens(), (Tokens{u"a", u"b", u"c"}));
    EXPECT_EQ(tokens.Range(2, 99).Tokens(), (Tokens{u"b", u"c"}));
    EXPECT_TRUE(tokens.Range(3, 2).Tokens().empty());

    const StringTokenizer leading(u"\\a\\b", PathDelimiters);
    EXPECT_EQ(leading.WithoutLast().Tokens(), (Tokens{u"a"}));
    EXPECT_TRUE(StringTokenizer(u"a", PathDelimiters).WithoutLast().Tokens().empty());
    EXPECT_TRUE(StringTokenizer(u"", PathDelimiters).WithoutLast().Tokens().empty());
}

TEST(StringTokenizer, ConcatSplitsTheOtherAtTheOwnDelimiters) {
    const StringTokenizer base(u"x/y", PathDelimiters);
    EXPECT_EQ(base.Concat(u"\\z\\w").Tokens(), (Tokens{u"x", u"y", u"z", u"w"}));
    // The other tokenizer splits only at ";" and holds "p\q" whole; base splits it again at its
    // own delimiters.
    const StringTokenizer other(u";p\\q;r", u";");
    EXPECT_EQ(base.Concat(other).Tokens(), (Tokens{u"x", u"y", u"p", u"q", u"r"}));
    EXPECT_EQ(base.Tokens(), (Tokens{u"x", u"y"}));
}

TEST(StringTokenizer, JoinPutsTheSeparatorsFirstCharacterBetweenTokens) {
    const StringTokenizer tokens(u"a/b/c", PathDelimiters);
    EXPECT_EQ(tokens.Join(), u"a\\b\\c");
    EXPECT_EQ(tokens.JoinWith(u"-+"), u"a-b-c");
    EXPECT_EQ(tokens.JoinWith(u""), u"abc");

    StringTokenizer copy(u"", u";");
    copy.Assign(tokens);
    // Assigning an object to itself must not clear the tokens before they are copied.
    copy.Assign(copy);
    EXPECT_EQ(copy.Join(), u"a\\b\\c");
}

}  // namespace
}  // namespace qnd
