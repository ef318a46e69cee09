#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/util/EncodedWords.h"
#include "framework/util/MailHeader.h"
#include "framework/util/PlaceholderFill.h"

namespace qnd {
namespace {

struct DecodeCase {
    const char* name;
    std::string raw;
    std::u16string decoded;
};

class HeaderTextDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(HeaderTextDecoding, GivesTheCharacters) {
    EXPECT_EQ(DecodeHeaderText(GetParam().raw), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderTextDecoding,
    ::testing::Values(
        DecodeCase{"Plain", "Hello there", u"Hello there"},
        DecodeCase{"RawUtf8",
                   "Gr\xC3\xBC\xC3\x9F"
                   "e",
                   u"Grüße"},
        DecodeCase{"BUtf8", "=?UTF-8?B?R3LDvMOfZQ==?=", u"Grüße"},
        DecodeCase{"QUtf8", "=?utf-8?q?Gr=C3=BC=C3=9Fe_dir?=", u"Grüße dir"},
        DecodeCase{"QLatin1", "=?ISO-8859-1?Q?caf=E9?=", u"café"},
        DecodeCase{"QWindows1252", "=?windows-1252?Q?=80_5?=", u"€ 5"},
        DecodeCase{"BLatin1", "=?iso-8859-1?B?6Q==?=", u"é"},
        DecodeCase{"LanguageSuffix", "=?utf-8*en?Q?hi?=", u"hi"},
        DecodeCase{"AdjacentWordsJoin", "=?utf-8?Q?a?= \t =?utf-8?Q?b?=", u"ab"},
        DecodeCase{"TextBetweenWordsStays", "=?utf-8?Q?a?= x =?utf-8?Q?b?=", u"a x b"},
        DecodeCase{"UnknownCharsetStays", "=?koi8-r?Q?abc?=", u"=?koi8-r?Q?abc?="},
        DecodeCase{"BadBase64Stays", "=?utf-8?B?@@@@?=", u"=?utf-8?B?@@@@?="},
        DecodeCase{"Base64OfWrongLengthStays", "=?utf-8?B?QUJ?=", u"=?utf-8?B?QUJ?="},
        DecodeCase{"UnknownEncodingStays", "=?utf-8?X?abc?=", u"=?utf-8?X?abc?="},
        DecodeCase{"UnclosedWordStays", "x =?utf-8?Q?abc", u"x =?utf-8?Q?abc"},
        DecodeCase{"BrokenQuotedEqualsStays", "=?utf-8?Q?a=G1=?=", u"a=G1="},
        DecodeCase{"MalformedUtf8BecomesReplacement", "=?utf-8?Q?a=FFb?=", u"a\uFFFDb"},
        DecodeCase{"EmptyCharset", "=??Q?a?=", u"=??Q?a?="}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeaderCase {
    const char* name;
    std::string message;
    std::optional<std::u16string> subject;
    std::optional<std::u16string> from;
};

class MailHeaderFields : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(MailHeaderFields, AreReadSafely) {
    const MailHeader header = MailHeader::Read(GetParam().message);
    EXPECT_EQ(header.Field("Subject"), GetParam().subject);
    EXPECT_EQ(header.Field("From"), GetParam().from);
}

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
        HeaderCase{"EncodedCrLfIsRemoved", "Subject: =?utf-8?Q?a=0D=0ABcc:_evil@x.test?=\r\n\r\n",
                   u"aBcc: evil@x.test", std::nullopt},
        HeaderCase{"ControlCharactersGo",
                   "Subject: a\x01\x7F"
                   "b\r\r\x1B[2J\tc\r\n\r\n",
                   u"ab[2J c", std::nullopt},
        HeaderCase{"C1ControlsGo", "Subject: =?utf-8?Q?a=C2=85b?=\r\n\r\n", u"ab", std::nullopt},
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
    const std::string longSubject = "Subject: " + std::string(5000, 'x') + "\r\n";
    EXPECT_EQ(MailHeader::Read(longSubject + "\r\n").Field("Subject"),
              std::u16string(MailHeader::kMaxValueUnits, u'x'));

    // The line that crosses the limit is not read.
    std::string huge = "A: " + std::string(MailHeader::kMaxHeaderBytes - 20, 'a') + "\r\n";
    huge += "Subject: " + std::string(100, 'y') + "\r\n\r\n";
    const MailHeader header = MailHeader::Read(huge);
    EXPECT_EQ(header.Field("Subject"), std::nullopt);
    EXPECT_EQ(header.Field("A")->size(), MailHeader::kMaxValueUnits);
}

TEST(MailHeader, ACutNeverLeavesHalfASurrogatePair) {
    std::u16string text(MailHeader::kMaxValueUnits - 1, u'a');
    text += u"\U0001F600";
    EXPECT_EQ(SanitizeHeaderText(text, MailHeader::kMaxValueUnits),
              std::u16string(MailHeader::kMaxValueUnits - 1, u'a'));
    EXPECT_EQ(SanitizeHeaderText(u"  \t \r\n ", 10), u"");
}

TEST(PlaceholderFill, FillsInOnePassAndKeepsUnknownPlaceholders) {
    const PlaceholderValue values[] = {{"A", "${B}"}, {"B", "bee"}};
    EXPECT_EQ(FillPlaceholders("${A}|${B}|${C}|${|${A", values), "${B}|bee|${C}|${|${A");
    EXPECT_EQ(FillPlaceholders("", values), "");
}

}  // namespace
}  // namespace qnd
