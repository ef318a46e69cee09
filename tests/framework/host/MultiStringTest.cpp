/*
 * Checks the conversion between lists of texts and their multi-string bytes: units low byte first,
 * a zero after each entry and one more at the end. Decoding also has to cope with input whose end
 * is damaged. Numbers use the same form as decimal text.
 */
#include "framework/host/MultiString.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "framework/host/PersistedStringSet.h"

namespace qnd {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<uint8_t>;
using Texts = std::vector<std::u16string>;

TEST(MultiString, EncodesEntriesThenOneMoreZero) {
    struct Case {
        Texts entries;
        Bytes bytes;
    };
    // An empty entry is left out, since its lone zero would read as the end of the list and hide
    // b. A text with a zero inside ends there.
    const Case cases[] = {
        {{}, {0, 0}},
        {{u"a"}, {'a', 0, 0, 0, 0, 0}},
        {{u"ab", u"\u20AC"}, {'a', 0, 'b', 0, 0, 0, 0xAC, 0x20, 0, 0, 0, 0}},
        {{u"a", u"", u"b"}, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
        {{std::u16string(u"a\0b", 3)}, {'a', 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeMultiString(c.entries), c.bytes);
    }
}

TEST(MultiString, SetHoldingTheEmptyTextKeepsItsOtherEntries) {
    PersistedStringSet set;
    for (const char16_t* text : {u"", u"a", u"b"}) {
        set.Insert(text);
    }
    EXPECT_THAT(DecodeMultiString(EncodeMultiString(set.Entries())), ElementsAre(u"a", u"b"));
}

TEST(MultiString, DecodesUpToTheFirstEmptyEntryOrTheEnd) {
    struct Case {
        const char* name;
        Bytes bytes;
        Texts entries;
    };
    // Missing end marks lose nothing, and a single last byte counts as the low half of a unit.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"empty list", {0, 0}, {}},
        {"two entries", {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}, {u"a", u"b"}},
        {"first entry empty", {0, 0, 'a', 0, 0, 0}, {}},
        {"stops at empty entry", {'a', 0, 0, 0, 0, 0, 'b', 0, 0, 0}, {u"a"}},
        {"missing end", {'a', 0, 0, 0}, {u"a"}},
        {"missing zero", {'a', 0, 'b', 0}, {u"ab"}},
        {"odd last byte", {'a', 0, 'b'}, {u"ab"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeMultiString(c.bytes), c.entries) << c.name;
    }
}

TEST(MultiString, NumbersAreEightDigitEntries) {
    // Eight digits is a minimum: 7 is padded, while 123456789 keeps all nine.
    const Bytes bytes = EncodeNumberMultiString({7, 123456789});
    EXPECT_EQ(DecodeMultiString(bytes), (Texts{u"00000007", u"123456789"}));
    EXPECT_THAT(DecodeNumberMultiString(bytes), ElementsAre(7u, 123456789u));
    // Parsing skips a leading space, stops at the first non-digit and gives 0 without digits.
    EXPECT_THAT(DecodeNumberMultiString(EncodeMultiString(Texts{u"x", u"12y", u" 5"})),
                ElementsAre(0u, 12u, 5u));
}

}  // namespace
}  // namespace qnd
