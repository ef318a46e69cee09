#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/util/MailHeader.h"
#include "framework/util/PlaceholderFill.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

struct HeaderCase {
    const char* name;
    std::string message;
    std::optional<std::u16string> subject;
    std::optional<std::u16string> from;
};

class MailHeaderFields : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(MailHeaderFields, AreReadSafely) {
    const MailHeader header = MailHeader::Read(GetParam().message);
    // The lookup uses this one spelling for each message, so the case with "subject:" and "FROM:"
    // passes only if names match regardless of letter case.
    EXPECT_EQ(header.Field("Subject"), GetParam().subject);
    EXPECT_EQ(header.Field("From"), GetParam().from);
}

// A fold becomes one space, whether the next line starts with a space or a tab, and a skipped line
// takes its continuation lines with it. Within a value control characters vanish but a tab turns
// into a space, so "a\x01\x7Fb\r\r\x1B[2J\tc" gives "ab[2J c". Some literals are split because a
// hex escape would otherwise swallow a following letter such as b or e. BinaryGarbage passes its
// length explicitly, since its first byte is zero and the pointer alone would give an empty
// string.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailHeaderFields,
    ::testing::Values(
        HeaderCase{"Plain", "From: a@b.test\r\nSubject: Hi\r\n\r\nbody\r\n", u"Hi", u"a@b.test"},
        HeaderCase{"BareLineFeeds", "subject: Hi\nFROM: x\n\nSubject: body\n", u"Hi", u"x"},
        HeaderCase{"FoldedLinesJoin", "Subject: one\r\n two\r\n\tthree\r\n\r\n", u"one two three",
                   std::nullopt},
        HeaderCase{"FirstFieldWins", "Subject: first\r\nSubject: second\r\n\r\n", u"first",
                   std::nullopt},
        HeaderCase{"FieldsAfterTheEmptyLineAreBody", "X: y\r\n\r\nSubject: no\r\n", std::nullopt,
                   std::nullopt},
        HeaderCase{
            "EncodedWordsStayAsWritten",
            "Subject: =?utf-8?Q?a=0D=0ABcc:_evil@x.test?=\r\nFrom: =?utf-8?B?R3LDvA==?=\r\n\r\n",
            u"=?utf-8?Q?a=0D=0ABcc:_evil@x.test?=", u"=?utf-8?B?R3LDvA==?="},
        HeaderCase{"RawUtf8",
                   "Subject: Gr\xC3\xBC\xC3\x9F"
                   "e\r\n\r\n",
                   u"Grüße", std::nullopt},
        HeaderCase{"MalformedUtf8BecomesReplacement",
                   "Subject: a\xFF"
                   "b\r\n\r\n",
                   u"a\uFFFDb", std::nullopt},
        HeaderCase{"ControlCharactersGo",
                   "Subject: a\x01\x7F"
                   "b\r\r\x1B[2J\tc\r\n\r\n",
                   u"ab[2J c", std::nullopt},
        HeaderCase{"C1ControlsGo",
                   "Subject: a\xC2\x85"
                   "b\r\n\r\n",
                   u"ab", std::nullopt},
        HeaderCase{"LineWithoutColonIsSkipped", "garbage\r\n cont\r\nSubject: ok\r\n\r\n", u"ok",
                   std::nullopt},
        HeaderCase{"BadFieldNameIsSkipped", "Sub ject: no\r\n folded\r\nFrom: me\r\n\r\n",
                   std::nullopt, u"me"},
        HeaderCase{"LeadingContinuationIsIgnored", " stray\r\nSubject: ok\r\n\r\n", u"ok",
                   std::nullopt},
        HeaderCase{"EmptyMessage", "", std::nullopt, std::nullopt},
        HeaderCase{"OnlyAnEmptyLine", "\r\nSubject: no\r\n", std::nullopt, std::nullopt},
        HeaderCase{"NoEndOfLine", "Subject: last", u"last", std::nullopt},
        HeaderCase{"EmptyValue", "Subject:\r\n\r\n", u"", std::nullopt},
        HeaderCase{"BinaryGarbage", std::string("\0\xFF\xFE:\x80\r\n\0Subject\0: x\r\n", 20),
                   std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailHeader, ValuesAreBoundedAndAHugeHeaderIsCutAtALine) {
    // The value of 5000 characters exceeds kMaxValueUnits, and it is cut to that length rather
    // than dropped.
    const std::string longSubject = "Subject: " + std::string(5000, 'x') + "\r\n";
    EXPECT_EQ(MailHeader::Read(longSubject + "\r\n").Field("Subject"),
              std::u16string(MailHeader::kMaxValueUnits, u'x'));

    // The line that crosses the limit is not read.
    std::string huge = "A: " + std::string(MailHeader::kMaxHeaderBytes - 20, 'a') + "\r\n";
    // The A line fills kMaxHeaderBytes - 15 bytes (3 for the name, the value, 2 for the line end),
    // so just 15 of the 111 bytes of the Subject line fall inside the limit.
    huge += "Subject: " + std::string(100, 'y') + "\r\n\r\n";
    const MailHeader header = MailHeader::Read(huge);
    EXPECT_EQ(header.Field("Subject"), std::nullopt);
    EXPECT_EQ(header.Field("A")->size(), MailHeader::kMaxValueUnits);
}

struct BoundCase {
    const char* name;
    std::string message;
    std::optional<std::u16string> subject;
    std::optional<std::u16string> from;
};

// The lines, the last of them padded so that its line end is the last byte inside the reader's
// bound, then what follows.
std::string EndingAtTheBound(const std::string& lines, const std::string& after) {
    // The 2 leaves room for the line end. The subtraction is unsigned, so lines may hold at most
    // kMaxHeaderBytes - 2 bytes; a longer one would wrap to a huge count.
    const std::string padding(MailHeader::kMaxHeaderBytes - lines.size() - 2, 'x');
    return lines + padding + "\r\n" + after;
}

class MailHeaderBound : public ::testing::TestWithParam<BoundCase> {};

// A field counts only once the reader has seen, inside the bound, what closes it: the start of
// another field, the empty line or the end of the message. Fields closed before that point stay
// readable, which is why From is still "me" in the cases that lose Subject.
TEST_P(MailHeaderBound, AFieldThatDoesNotEndInsideItIsAbsent) {
    const MailHeader header = MailHeader::Read(GetParam().message);
    EXPECT_EQ(header.Field("Subject"), GetParam().subject);
    EXPECT_EQ(header.Field("From"), GetParam().from);
}

// In NextFieldBeginsInside the start of From closes Subject, which is kept, while From itself runs
// over the bound and is lost. The last case is 9 + (kMaxHeaderBytes - 9) bytes, exactly the bound;
// there the message ends with the field, so the value is kept and merely cut to kMaxValueUnits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailHeaderBound,
    ::testing::Values(
        BoundCase{
            "LongerThanTheBound",
            "From: me\r\nSubject: " + std::string(MailHeader::kMaxHeaderBytes, 'x') + "\r\n\r\n",
            std::nullopt, u"me"},
        BoundCase{"FoldedPastTheBound", EndingAtTheBound("From: me\r\nSubject: ", " more\r\n\r\n"),
                  std::nullopt, u"me"},
        // Whether the next line folds it is not known inside the bound.
        BoundCase{"EndsAtTheBound", EndingAtTheBound("From: me\r\nSubject: ", "X: y\r\n\r\n"),
                  std::nullopt, u"me"},
        BoundCase{"ContinuationCrossesTheBound",
                  "From: me\r\nSubject: a\r\n\t" + std::string(MailHeader::kMaxHeaderBytes, 'x') +
                      "\r\n\r\n",
                  std::nullopt, u"me"},
        BoundCase{"NextFieldBeginsInside",
                  "Subject: " + std::string(100, 'x') +
                      "\r\nFrom: " + std::string(MailHeader::kMaxHeaderBytes, 'y') + "\r\n\r\n",
                  std::u16string(100, u'x'), std::nullopt},
        BoundCase{"HeaderEndsInside", "Subject: s\r\n\r\n" + std::string(70000, 'b'), u"s",
                  std::nullopt},
        BoundCase{"WholeMessageOfTheBoundsLength",
                  "Subject: " + std::string(MailHeader::kMaxHeaderBytes - 9, 'x'),
                  std::u16string(MailHeader::kMaxValueUnits, u'x'), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailHeader, EncodedWordLookalikesAreReturnedAsWritten) {
    std::string hostile;
    // The loop adds 7 bytes at a time and stops at most 6 past its limit, so the field name and
    // both line ends still fit inside kMaxHeaderBytes.
    while (hostile.size() < MailHeader::kMaxHeaderBytes - 64) {
        hostile += "=?a?Q? ";
    }
    // The text is ASCII, so cutting the bytes with substr gives the same length as cutting the
    // UTF-16 units.
    EXPECT_EQ(MailHeader::Read("Subject: " + hostile + "\r\n\r\n").Field("Subject"),
              Utf8ToWide(hostile.substr(0, MailHeader::kMaxValueUnits)));
}

TEST(MailHeader, ACutNeverLeavesHalfASurrogatePair) {
    std::u16string text(MailHeader::kMaxValueUnits - 1, u'a');
    // The emoji takes two units, which makes the text one unit too long. A plain cut would keep
    // the first half of the pair, so the whole pair has to go and one unit of the room stays
    // unused.
    text += u"\U0001F600";
    EXPECT_EQ(SanitizeHeaderText(text, MailHeader::kMaxValueUnits),
              std::u16string(MailHeader::kMaxValueUnits - 1, u'a'));
    EXPECT_EQ(SanitizeHeaderText(u"  \t \r\n ", 10), u"");
}

TEST(MailHeader, ABoundOfZeroGivesTheEmptyText) {
    EXPECT_EQ(SanitizeHeaderText(u"abc", 0), u"");
    // With no room at all there is no last unit to check for a split pair, so the pair is tried
    // here as well as plain letters.
    EXPECT_EQ(SanitizeHeaderText(u"\U0001F600", 0), u"");
}

TEST(PlaceholderFill, FillsInOnePassAndKeepsUnknownPlaceholders) {
    // The value of A looks like a placeholder itself. It must come out as "${B}" and not as "bee",
    // because inserted text is not scanned again.
    const PlaceholderValue values[] = {{"A", "${B}"}, {"B", "bee"}};
    EXPECT_EQ(FillPlaceholders("${A}|${B}|${C}|${|${A", values), "${B}|bee|${C}|${|${A");
    EXPECT_EQ(FillPlaceholders("", values), "");
}

}  // namespace
}  // namespace qnd
