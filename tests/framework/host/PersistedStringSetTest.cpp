/*
 * Exercises a set of texts that ignores case, both directly and through a message stream. What one
 * set writes, another reads back, and reading or assigning replaces what the set held before.
 * Entries come out in an order that ignores case, and the first spelling to arrive is the one
 * kept.
 */
#include "framework/host/PersistedStringSet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace qnd {
namespace {

using ::testing::ElementsAre;

TEST(PersistedStringSet, TextsDifferingInCaseAreOneEntry) {
    PersistedStringSet set;
    EXPECT_TRUE(set.Insert(u"Page.html"));
    EXPECT_FALSE(set.Insert(u"PAGE.HTML"));
    EXPECT_TRUE(set.Contains(u"page.html"));
    EXPECT_THAT(set.Entries(), ElementsAre(u"Page.html"));
}

TEST(PersistedStringSet, WritesCountThenEntriesInCaseFreeOrder) {
    PersistedStringSet set;
    set.Insert(u"b");
    set.Insert(u"A");
    MessageStream stream;
    set.Write(stream);
    // The comparison starts after the stream's first ten bytes. The count 2 ends the first five
    // bytes, high byte first; each text then takes a 6, its letter low byte first, and a two-byte
    // zero.
    const std::vector<uint8_t> expected = {4, 0, 0, 0, 2, 6, 'A', 0, 0, 0, 6, 'b', 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(stream.Data() + 10, stream.Data() + stream.TotalLength()),
              expected);

    PersistedStringSet back;
    back.Insert(u"old");
    back.Read(stream);
    EXPECT_THAT(back.Entries(), ElementsAre(u"A", u"b"));
}

TEST(PersistedStringSet, ReadCollapsesEntriesDifferingInCase) {
    MessageStream stream;
    stream.WriteUInt32(3);
    for (const char16_t* text : {u"x", u"X", u"y"}) {
        stream.WriteWideString(text);
    }
    PersistedStringSet set;
    set.Read(stream);
    EXPECT_THAT(set.Entries(), ElementsAre(u"x", u"y"));
}

// An entry ends at its first zero, as it would be written: what is read writes back the same.
TEST(PersistedStringSet, ReadOfCountedTextsStopsEachAtItsFirstZero) {
    MessageStream stream;
    stream.WriteUInt32(3);
    // The explicit length keeps the characters after the zero, which a plain literal would lose.
    // The first two texts both shrink to "a" and become one entry, the third to the empty text,
    // which sorts first.
    stream.WriteCountedWideString(std::u16string(u"a\0b", 3));
    stream.WriteCountedWideString(std::u16string(u"a\0c", 3));
    stream.WriteCountedWideString(std::u16string(u"\0d", 2));
    PersistedStringSet set;
    set.Read(stream);
    EXPECT_THAT(set.Entries(), ElementsAre(u"", u"a"));
}

TEST(PersistedStringSet, ReadOfANonPositiveCountReadsNothingMore) {
    // Taken as signed numbers these are 0, the lowest 32-bit value and -1. The text after the
    // count must still be there for the next reader.
    for (uint32_t count : {0u, 0x80000000u, 0xFFFFFFFFu}) {
        MessageStream stream;
        stream.WriteUInt32(count);
        stream.WriteWideString(u"left");
        PersistedStringSet set;
        set.Read(stream);
        EXPECT_TRUE(set.Entries().empty()) << count;
        EXPECT_EQ(stream.ReadWideString(), u"left");
    }
}

TEST(PersistedStringSet, ReadOfTooFewTextsRaisesAndKeepsWhatWasRead) {
    MessageStream stream;
    stream.WriteUInt32(3);
    stream.WriteWideString(u"one");
    // A byte stands where the second of three texts is due, so the read throws after storing
    // "one".
    stream.WriteByte(1);
    PersistedStringSet set;
    EXPECT_THROW(set.Read(stream), MessageStreamError);
    EXPECT_THAT(set.Entries(), ElementsAre(u"one"));
}

TEST(PersistedStringSet, AssignReplacesTheEntries) {
    PersistedStringSet set;
    set.Insert(u"gone");
    set.AssignFromStringSet({u"B", u"a", u"b"});
    // By character code B (0x42) would precede a (0x61); the order here ignores case. B stays
    // because it comes before b.
    EXPECT_THAT(set.Entries(), ElementsAre(u"a", u"B"));

    PersistedStringSet copy;
    copy.Insert(u"gone");
    copy.AssignFrom(set);
    EXPECT_THAT(copy.Entries(), ElementsAre(u"a", u"B"));
    // Assigning a set to itself must not empty it before its entries are taken.
    copy.AssignFrom(copy);
    EXPECT_THAT(copy.Entries(), ElementsAre(u"a", u"B"));
}

}  // namespace
}  // namespace qnd
