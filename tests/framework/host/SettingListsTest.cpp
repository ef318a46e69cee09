#include "framework/host/SettingLists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "framework/host/PersistedStringSet.h"
#include "tests/framework/host/SettingsStoreFixture.h"

namespace qnd {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<unsigned char>;

// Writes each unit low byte first, so 0x00E9 becomes E9 00. The view carries its own length, which
// lets zero units inside a list come through.
Bytes Utf16Bytes(std::u16string_view units) {
    Bytes bytes;
    for (char16_t unit : units) {
        bytes.push_back(static_cast<unsigned char>(unit));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

PersistedStringSet SetOf(std::initializer_list<const char16_t*> texts) {
    PersistedStringSet set;
    for (const char16_t* text : texts) {
        set.Insert(text);
    }
    return set;
}

class SettingLists : public test::SettingsStoreFixture {};

TEST_F(SettingLists, SetRoundTripsAsOneMultiStringValue) {
    const PersistedStringSet saved = SetOf({u"b.html", u"A.html", u"caf\u00e9"});
    EXPECT_EQ(saved.SaveAsMultiString(key, u"Pages"), kSettingSuccess);
    EXPECT_EQ(Stored(u"Pages").type, kSettingTypeMultiString);
    // The explicit length is needed because the literal contains zeros and would otherwise end at
    // the first one. It counts 7 + 7 + 5 units for the three texts with their zeros, plus 1 for
    // the closing zero, which makes 20. The bytes follow the set's order, not the order of
    // insertion.
    EXPECT_EQ(Stored(u"Pages").bytes,
              Utf16Bytes(std::u16string(u"A.html\0b.html\0caf\u00e9\0\0", 20)));

    PersistedStringSet loaded = SetOf({u"stale"});
    loaded.LoadFromMultiString(key, u"Pages");
    EXPECT_THAT(loaded.Entries(), ElementsAre(u"A.html", u"b.html", u"caf\u00e9"));
}

// An empty entry inside a multi-string looks like the end of the list, so writing it first would
// hide "a" and "b" from the reader.
TEST_F(SettingLists, EmptyTextIsLeftOutSoTheEntriesAfterItSurvive) {
    EXPECT_EQ(SetOf({u"", u"a", u"b"}).SaveAsMultiString(key, u"List"), kSettingSuccess);
    EXPECT_EQ(Stored(u"List").bytes, Utf16Bytes(std::u16string(u"a\0b\0\0", 5)));
    PersistedStringSet loaded;
    loaded.LoadFromMultiString(key, u"List");
    EXPECT_THAT(loaded.Entries(), ElementsAre(u"a", u"b"));

    EXPECT_EQ(PersistedStringSet().SaveAsMultiString(key, u"None"), kSettingSuccess);
    // An empty set is still stored, as the closing zero unit alone: two bytes, not a value of size
    // zero.
    EXPECT_EQ(Stored(u"None").bytes, Bytes({0, 0}));
    loaded.LoadFromMultiString(key, u"None");
    EXPECT_THAT(loaded.Entries(), IsEmpty());
}

TEST_F(SettingLists, UnusableMultiStringValuesLoadAsEmpty) {
    struct Case {
        const char* name;
        uint32_t type;
        Bytes bytes;
        std::vector<std::u16string> expected;
    };
    // A wrong type, no data or an empty first entry gives an empty set; in the third row "a" lies
    // behind the end mark and is not reached. The last two rows are damaged but still readable. A
    // missing final zero is tolerated, and with an odd size the lone byte 'b' counts as the low
    // half of a unit, giving "ab".
    const Case cases[] = {
        {"wrong type", kSettingTypeString, Utf16Bytes(std::u16string(u"a\0\0", 3)), {}},
        {"zero bytes", kSettingTypeMultiString, {}, {}},
        {"first entry empty", kSettingTypeMultiString, Utf16Bytes(std::u16string(u"\0a\0", 3)), {}},
        {"last zero missing", kSettingTypeMultiString, Utf16Bytes(u"x"), {u"x"}},
        {"odd size", kSettingTypeMultiString, {'a', 0, 'b'}, {u"ab"}},
    };
    for (const Case& c : cases) {
        store.Put(kPath, u"List", c.type, c.bytes);
        PersistedStringSet set = SetOf({u"old"});
        set.LoadFromMultiString(key, u"List");
        EXPECT_EQ(std::vector<std::u16string>(set.Entries().begin(), set.Entries().end()),
                  c.expected)
            << c.name;
    }
    PersistedStringSet set = SetOf({u"old"});
    set.LoadFromMultiString(key, u"Missing");
    EXPECT_THAT(set.Entries(), IsEmpty());

    // The stored list is well formed and would load as "a", so the empty result comes from the
    // refused query.
    store.Put(kPath, u"List", kSettingTypeMultiString, Utf16Bytes(std::u16string(u"a\0\0", 3)));
    store.FailEntry("QueryValue", kSettingAccessDenied);
    set.LoadFromMultiString(key, u"List");
    EXPECT_THAT(set.Entries(), IsEmpty());
}

TEST_F(SettingLists, ValueNamesLoadWhateverTheTypeAndReportTheEnd) {
    store.PutDword(kPath, u"a", 1);
    store.PutString(kPath, u"b", u"text");
    store.PutDword(kPath, u"A", 1);  // the store ignores case: still one value
    PersistedStringSet set = SetOf({u"old"});
    // The load returns the status that ended the enumeration, so kSettingNoMoreItems is the normal
    // outcome here, not an error.
    EXPECT_EQ(set.LoadFromValueNames(key), kSettingNoMoreItems);
    EXPECT_THAT(set.Entries(), ElementsAre(u"a", u"b"));

    // A name of 300 units ends the load with kSettingMoreData. The set still lists "a" and "b", so
    // only the returned status tells a caller that the listing is incomplete.
    store.PutDword(kPath, std::u16string(300, u'z'), 1);
    EXPECT_EQ(set.LoadFromValueNames(key), kSettingMoreData);
    EXPECT_THAT(set.Entries(), ElementsAre(u"a", u"b"));
}

// A name that holds a zero names no value that can be reached by it: it is no entry, and a save
// leaves it where it is.
TEST_F(SettingLists, ValueNamesHoldingAZeroArePassedOverAndKept) {
    using namespace std::string_view_literals;
    for (const std::u16string& name :
         {std::u16string(u"\0"sv), std::u16string(u"\0b"sv), std::u16string(u"a\0b"sv)}) {
        SCOPED_TRACE(name.size());
        store.PutDword(kPath, name, 1);
        store.PutDword(kPath, u"a", 1);
        PersistedStringSet set = SetOf({});
        EXPECT_EQ(set.LoadFromValueNames(key), kSettingNoMoreItems);
        EXPECT_THAT(set.Entries(), ElementsAre(u"a"));
        set.SaveAsValueNames(key);
        EXPECT_TRUE(store.Get(kPath, name));
        EXPECT_TRUE(store.Get(kPath, u"a"));
    }
}

TEST_F(SettingLists, SavingValueNamesDropsTheEntriesThatWereRemoved) {
    SetOf({u"keep.html", u"gone.html", u"Other.html"}).SaveAsValueNames(key);
    EXPECT_THAT(StoredNames(), ElementsAre(u"gone.html", u"keep.html", u"Other.html"));
    EXPECT_EQ(Stored(u"keep.html").type, kSettingTypeDword);
    // Each name is stored with the 32-bit number 1, low byte first; the entry itself is the name,
    // not the data.
    EXPECT_EQ(Stored(u"keep.html").bytes, Bytes({1, 0, 0, 0}));

    // "KEEP.html" matches the stored "keep.html" without regard to case, so that value stays under
    // its old spelling, while "gone.html" and "Other.html" are deleted. A later load therefore
    // returns the store's spelling, not the one last saved.
    SetOf({u"KEEP.html", u"new.html"}).SaveAsValueNames(key);
    EXPECT_THAT(StoredNames(), ElementsAre(u"keep.html", u"new.html"));
    PersistedStringSet loaded;
    loaded.LoadFromValueNames(key);
    EXPECT_THAT(loaded.Entries(), ElementsAre(u"keep.html", u"new.html"));

    // A case-sensitive set: both spellings name the one stored value.
    WriteNameSetAsValueNames(key, {u"new.html", u"NEW.html", u"x"});
    std::set<std::u16string> names{u"old"};
    EXPECT_EQ(ReadNameSetFromValueNames(key, names), kSettingNoMoreItems);
    EXPECT_THAT(names, ElementsAre(u"new.html", u"x"));
}

TEST_F(SettingLists, PlainListsRoundTripInBothForms) {
    EXPECT_EQ(WriteIntListAsMultiString(key, u"Numbers", {7, 123456789, 0}), kSettingSuccess);
    // Numbers are written in decimal, padded to eight digits but not cut: 7 becomes 00000007 and
    // 123456789 keeps nine. The zeros between entries are spelled \000 because an octal escape
    // takes up to three digits and would swallow digits that follow a shorter one. The length is 9
    // + 10 + 9 + 1 = 29.
    EXPECT_EQ(Stored(u"Numbers").bytes,
              Utf16Bytes(std::u16string(u"00000007\000123456789\00000000000\0\0", 29)));
    std::vector<uint32_t> numbers{99};
    ReadIntListFromMultiString(key, u"Numbers", numbers);
    EXPECT_THAT(numbers, ElementsAre(7u, 123456789u, 0u));

    // List order is kept, duplicates included.
    EXPECT_EQ(WriteStringListAsMultiString(key, u"Texts", {u"z", u"a", u"z"}), kSettingSuccess);
    std::vector<std::u16string> texts{u"old"};
    ReadStringListFromMultiString(key, u"Texts", texts);
    EXPECT_THAT(texts, ElementsAre(u"z", u"a", u"z"));
    ReadStringListFromMultiString(key, u"Numbers-missing", texts);
    EXPECT_THAT(texts, IsEmpty());
}

}  // namespace
}  // namespace qnd
