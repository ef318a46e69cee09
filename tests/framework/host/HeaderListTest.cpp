/*
 * Pins down how a header list edits, looks up, builds, parses and streams its fields. Lists are
 * made with ListOf and compared through Dump, which exposes order, spelling and duplicates at
 * once. Names match without regard to case throughout, while the stored spelling is kept. The last
 * tests send lists through text and through a MessageStream and expect the same fields back.
 */
#include "framework/host/HeaderList.h"

#include <gtest/gtest.h>

namespace qnd {
namespace {

// Goes through Add, which keeps duplicates and empty values; Set would overwrite or remove them.
HeaderList ListOf(std::initializer_list<HeaderField> fields) {
    HeaderList list;
    for (const auto& field : fields) {
        list.Add(field.name, field.value);
    }
    return list;
}

std::u16string Dump(const HeaderList& list) {
    std::u16string text;
    for (const auto& field : list.Fields()) {
        text += u"[" + field.name + u"=" + field.value + u"]";
    }
    return text;
}

TEST(HeaderList, SetChangesTheFirstFieldOfTheNameAndEmptyRemovesAll) {
    HeaderList list =
        ListOf({{u"content-length", u"1"}, {u"Server", u"s"}, {u"Content-Length", u"2"}});
    // Only the first match changes, and it keeps its own spelling; the later duplicate still holds
    // 2.
    list.Set(u"Content-Length", u"9");
    EXPECT_EQ(Dump(list), u"[content-length=9][Server=s][Content-Length=2]");
    list.SetInt(u"Age", -5);
    EXPECT_EQ(list.GetValues(u"AGE"), u"-5");
    // An empty value removes every match, here both remaining spellings.
    list.Set(u"CONTENT-LENGTH", u"");
    EXPECT_EQ(Dump(list), u"[Server=s][Age=-5]");
}

TEST(HeaderList, LookupsJoinRemoveReplaceAndMerge) {
    HeaderList list = ListOf({{u"V", u"x"}, {u"A", u"a"}, {u"v", u""}, {u"V", u"y"}});
    EXPECT_EQ(list.GetValues(u"v"), u"x, , y");
    // An empty first value leaves no leading separator, while the empty middle value above still
    // yields "x, , y".
    EXPECT_EQ(ListOf({{u"V", u""}, {u"V", u"y"}}).GetValues(u"V"), u"y");
    EXPECT_TRUE(list.Contains(u"a"));
    EXPECT_FALSE(list.Contains(u"b"));

    HeaderList copy;
    EXPECT_TRUE(copy.AddFrom(u"V", list));
    EXPECT_FALSE(copy.AddFrom(u"none", list));
    // Copied fields take the requested spelling: the source's "v" arrives as "V".
    EXPECT_EQ(Dump(copy), u"[V=x][V=][V=y]");

    // Replace changes all matches, unlike Set, and adds nothing for an absent name.
    list.Replace(u"V", u"z");
    list.Replace(u"missing", u"z");
    EXPECT_EQ(Dump(list), u"[V=z][A=a][v=z][V=z]");
    list.Remove(u"v");
    EXPECT_EQ(Dump(list), u"[A=a]");

    // Fields apply in turn as with Set: B becomes b, the empty a removes A, then B becomes c.
    list.Merge(ListOf({{u"B", u"b"}, {u"a", u""}, {u"B", u"c"}}));
    EXPECT_EQ(Dump(list), u"[B=c]");
}

TEST(HeaderList, BuildWritesTheFieldsInOrderAndAnEndLine) {
    EXPECT_EQ(HeaderList().Build(), u"\r\n");
    EXPECT_EQ(ListOf({{u"Server", u"Halvorn"}, {u"Pragma", u"no-cache"}}).Build(),
              u"Server: Halvorn\r\nPragma: no-cache\r\n\r\n");
    // CR and LF inside a value are dropped, so the value cannot start a second header line.
    EXPECT_EQ(ListOf({{u"X", u"a\r\nSet-Cookie: b"}}).Build(), u"X: aSet-Cookie: b\r\n\r\n");
}

TEST(HeaderList, ParseReadsHeaderBlocks) {
    struct Case {
        std::u16string text;
        bool result;
        std::u16string fields;
    };
    // A line needs a colon and a line end, and a bare LF counts as one. Parsing stops at the first
    // bad line but keeps the fields before it. The first colon splits, leading spaces go and
    // trailing ones stay.
    const Case cases[] = {
        {u"no colon\r\n", false, u""},
        {u"A:   b\r\n", true, u"[A=b]"},
        {u"A:\r\n", true, u"[A=]"},
        {u"A: b", false, u""},
        {u"A: b\r\nbad\r\nC: d\r\n", false, u"[A=b]"},
        {u"A: b c \r\nB:c:d\n\r\n", true, u"[A=b c ][B=c:d]"},
        {u"\r\nA: 1\r\n\r\n", true, u"[A=1]"},
        {u"", true, u""},
    };
    for (const auto& c : cases) {
        // The old field shows that Parse discards earlier content, even when it fails or the text
        // is empty.
        HeaderList list = ListOf({{u"old", u"field"}});
        EXPECT_EQ(list.Parse(c.text), c.result);
        EXPECT_EQ(Dump(list), c.fields);
    }
}

TEST(HeaderList, ParseOfBuildGivesTheSameFields) {
    const HeaderList list = ListOf(
        {{u"Server", u"Halvorn"}, {u"Progress", u"45"}, {u"X-Empty", u""}, {u"Via", u"a, b"}});
    HeaderList back;
    ASSERT_TRUE(back.Parse(list.Build()));
    EXPECT_EQ(Dump(back), Dump(list));
}

TEST(HeaderList, StreamFormKeepsTheFieldsAndADamagedStreamChangesNothing) {
    const HeaderList list = ListOf({{u"A", u"1"}, {u"b", u"\u00e9"}});
    MessageStream stream;
    list.WriteTo(stream);
    MessageStream copy(stream);
    HeaderList back = ListOf({{u"old", u"x"}});
    back.ReadFrom(copy);
    EXPECT_EQ(Dump(back), Dump(list));

    MessageStream empty;
    empty.WriteUInt32(0);
    MessageStream emptyCopy(empty);
    back.ReadFrom(emptyCopy);
    EXPECT_EQ(back.Size(), 0u);

    MessageStream damaged;
    // Announces three fields but supplies one, so reading runs out; the list must then stay as it
    // was.
    damaged.WriteUInt32(3);
    damaged.WriteWideString(u"A");
    damaged.WriteWideString(u"1");
    MessageStream damagedCopy(damaged);
    HeaderList kept = ListOf({{u"old", u"x"}});
    EXPECT_THROW(kept.ReadFrom(damagedCopy), MessageStreamError);
    EXPECT_EQ(Dump(kept), u"[old=x]");
}

}  // namespace
}  // namespace qnd
