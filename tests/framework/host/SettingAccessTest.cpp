/*
 * Exercises the typed setting helpers on top of PersistenceProvider, with a fake store behind the
 * bound table. The fixture opens one key for each test; values are then written and read through
 * the helpers, while the store is also filled and inspected directly to see exact types and bytes
 * or to plant awkward ones. Reads fall back to the caller's default, so tests pass defaults that
 * differ from the stored value. The host's call log shows how many queries a read made, and the
 * count of open handles shows whether helpers closed what they opened.
 */
#include "framework/host/SettingAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "outside/host/FakeHost.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "outside/host/SettingsStoreFake.h"

namespace qnd {
namespace {

std::vector<unsigned char> Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return {bytes, bytes + size};
}

// Includes the terminator, as the store does for text: "ab" becomes 6 bytes.
std::vector<unsigned char> WideBytes(const std::u16string& text) {
    return Bytes(text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

class SettingAccess : public ::testing::Test {
  protected:
    // Binding comes first because OpenKey already goes through the table. The key is created when
    // absent, so each test begins with exactly one open handle.
    void SetUp() override {
        PersistenceProvider::Bind(OfferedInterfaceRecord::For(store).Data());
        ASSERT_EQ(PersistenceProvider::OpenKey(nullptr, u"Software\\Quendal", kOpenOrCreate, &key),
                  kSettingSuccess);
    }
    // With the fixture's key closed nothing may remain open, so a helper that leaks a handle fails
    // whichever test used it.
    void TearDown() override {
        PersistenceProvider::CloseKey(key);
        EXPECT_EQ(store.OpenHandles(), 0u);
    }

    // The sizes offered by each query of the value, in order.
    std::vector<std::u16string> OfferedSizes(const std::string& entry = "QueryValue") {
        // Walks the whole log of the test, so the list keeps growing from call to call; a caller
        // interested in one read must skip what was there before. The offered size is the second
        // text of the logged call, and at() throws if a call was logged without it.
        std::vector<std::u16string> sizes;
        for (const HostCall& call : host.Log().Calls()) {
            if (call.entry == "PersistenceProvider::" + entry) {
                sizes.push_back(call.texts.at(1));
            }
        }
        return sizes;
    }

    FakeHost host;
    SettingsStoreFake store;
    SettingKey key = nullptr;
};

TEST_F(SettingAccess, EveryValueTypeRoundTrips) {
    EXPECT_TRUE(WriteSettingString(key, u"Text", u"caf\u00e9"));
    EXPECT_TRUE(WriteSettingBinaryString(key, u"Binary", u"ab"));
    EXPECT_TRUE(WriteSettingDword(key, u"Dword", 0xDEADBEEF));
    EXPECT_TRUE(WriteSettingDouble(key, u"Double", -2.5));
    EXPECT_TRUE(WriteSettingQword(key, u"Qword", 0x0102030405060708));
    // The length is given because the text holds zeros: 3 + 1 + 3 + 1 units and a closing zero
    // make 9 units, or the 18 bytes passed to SetValue.
    const std::u16string list(u"one\0two\0\0", 9);
    EXPECT_EQ(PersistenceProvider::SetValue(key, u"List", list.data(), 18, kSettingTypeMultiString),
              kSettingSuccess);

    EXPECT_EQ(ReadSettingString(key, u"Text", u"-"), u"caf\u00e9");
    // Text stored as binary reads back through the same function as text stored as a string.
    EXPECT_EQ(ReadSettingString(key, u"Binary", u"-"), u"ab");
    EXPECT_EQ(ReadSettingDword(key, u"Dword", 1), 0xDEADBEEFu);
    EXPECT_EQ(ReadSettingDouble(key, u"Double", 1), -2.5);
    EXPECT_EQ(ReadSettingQword(key, u"Qword", 1), 0x0102030405060708u);

    // Looks the key up in a different letter case from the one it was opened with, so the store
    // has to ignore case in key paths.
    const auto stored = [this](const char16_t* name) {
        return *store.Get(u"software\\QUENDAL", name);
    };
    EXPECT_EQ(stored(u"Text").type, kSettingTypeString);
    EXPECT_EQ(stored(u"Text").bytes, WideBytes(u"caf\u00e9"));
    EXPECT_EQ(stored(u"Binary").type, kSettingTypeBinary);
    EXPECT_EQ(stored(u"Binary").bytes, WideBytes(u"ab"));
    EXPECT_EQ(stored(u"Dword").type, kSettingTypeDword);
    EXPECT_EQ(stored(u"Qword").type, kSettingTypeBinary);
    // A qword is stored as binary, lowest byte first, so 0x0102030405060708 begins with 8.
    EXPECT_EQ(stored(u"Qword").bytes, (std::vector<unsigned char>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(stored(u"List").type, kSettingTypeMultiString);

    char16_t buffer[16] = {};
    uint32_t size = sizeof buffer;
    uint32_t type = 0;
    EXPECT_EQ(PersistenceProvider::QueryValue(key, u"List", buffer, &size, &type), kSettingSuccess);
    EXPECT_EQ(type, kSettingTypeMultiString);
    // QueryValue leaves the size in bytes, so 18 is halved to get the 9 units, inner zeros
    // included.
    EXPECT_EQ(std::u16string(buffer, size / 2), list);
}

TEST_F(SettingAccess, NarrowFormsRoundTrip) {
    EXPECT_TRUE(WriteSettingStringA(key, "Text", "caf\xc3\xa9"));
    EXPECT_TRUE(WriteSettingBinaryStringA(key, "Binary", "ab"));
    EXPECT_TRUE(WriteSettingDwordA(key, "Dword", 7));
    EXPECT_TRUE(WriteSettingDoubleA(key, "Double", 0.25));
    EXPECT_TRUE(WriteSettingQwordA(key, "Qword", 1ull << 40));
    EXPECT_EQ(ReadSettingStringA(key, "Text", "-"), "caf\xc3\xa9");
    EXPECT_EQ(ReadSettingStringA(key, "Binary", "-"), "ab");
    EXPECT_EQ(ReadSettingDwordA(key, "Dword", 1), 7u);
    EXPECT_EQ(ReadSettingDoubleA(key, "Double", 1), 0.25);
    EXPECT_EQ(ReadSettingQwordA(key, "Qword", 1), 1ull << 40);
    // The narrow form stores its bytes as given, without widening them: 5 bytes of text and a
    // terminator make 6.
    EXPECT_EQ(store.Get(u"Software\\Quendal", u"Text")->bytes, Bytes("caf\xc3\xa9", 6));
    EXPECT_TRUE(SettingValueExistsA(key, "Dword"));
    EXPECT_FALSE(SettingValueExistsA(key, "Nothing"));
}

TEST_F(SettingAccess, EmptyTextIsItsTerminatorAlone) {
    EXPECT_TRUE(WriteSettingString(key, u"Empty", u""));
    const auto stored = store.Get(u"Software\\Quendal", u"Empty");
    EXPECT_EQ(stored->type, kSettingTypeString);
    EXPECT_EQ(stored->bytes.size(), 2u);
    // The default "-" separates an empty stored text from a missing one.
    EXPECT_EQ(ReadSettingString(key, u"Empty", u"-"), u"");
}

TEST_F(SettingAccess, TextSizesDecideHowManyQueriesAreMade) {
    struct Case {
        size_t characters;
        std::vector<std::u16string> offered;
        bool stored;
    };
    // Sizes are in bytes and count the terminator: 2046 characters are 2047 units, 4094 bytes, and
    // fit at once. With 5000 characters the first query falls short and the second offers the 5001
    // units, 10002 bytes, that are needed. From 0x20000 bytes upwards no second query is made and
    // the default is returned.
    const Case cases[] = {
        {2046, {u"4094"}, true},              // 4094 bytes fill what the first query offers
        {2047, {u"4094", u"4096"}, true},     // one unit over
        {5000, {u"4094", u"10002"}, true},    // the size the store reported
        {65534, {u"4094", u"131070"}, true},  // just below the limit
        {65535, {u"4094"}, false},            // 0x20000 bytes with its terminator
        {70000, {u"4094"}, false},
    };
    for (const Case& c : cases) {
        const std::u16string text(c.characters, u'x');
        store.PutString(u"Software\\Quendal", u"Long", text);
        // The log still holds the queries of earlier rounds, so their number is noted and skipped
        // below.
        const size_t before = OfferedSizes().size();
        EXPECT_EQ(ReadSettingString(key, u"Long", u"default"), c.stored ? text : u"default")
            << c.characters;
        // Kept in a variable so that both iterators below come from the same vector.
        const auto offered = OfferedSizes();
        EXPECT_EQ(std::vector<std::u16string>(offered.begin() + before, offered.end()), c.offered)
            << c.characters;
    }
}

// The narrow form first offers 2047 bytes, then the 3001 that 3000 characters and a terminator
// take. Its limit is lower than that of the wide form: 0x10000 bytes already give the default.
TEST_F(SettingAccess, NarrowTextsRetryBelowTheirOwnLimit) {
    store.Put(u"Software\\Quendal", u"Long", kSettingTypeString,
              Bytes(std::string(3000, 'y').c_str(), 3001));
    EXPECT_EQ(ReadSettingStringA(key, "Long", "-"), std::string(3000, 'y'));
    EXPECT_EQ(OfferedSizes("QueryValueA"), (std::vector<std::u16string>{u"2047", u"3001"}));
    store.Put(u"Software\\Quendal", u"Huge", kSettingTypeString,
              std::vector<unsigned char>(0x10000, 'z'));
    EXPECT_EQ(ReadSettingStringA(key, "Huge", "-"), "-");
}

TEST_F(SettingAccess, OddSizedValuesWithoutTerminatorStayInsideTheBuffer) {
    // The sizes lie on both sides of the 4094 bytes first offered: 4093 fits, while 4095 and 5001
    // need a second query.
    for (const size_t size : {1u, 4093u, 4095u, 5001u}) {
        std::vector<unsigned char> bytes(size, 'a');
        store.Put(u"Software\\Quendal", u"Odd", kSettingTypeBinary, bytes);
        const std::u16string text = ReadSettingString(key, u"Odd", u"-");
        // An odd last byte still makes a unit of its own, so 4093 bytes read as 2047 units. The
        // first 2046 are whole pairs of 'a', 0x6161; the content of the last, half-filled unit is
        // not compared.
        EXPECT_EQ(text.size(), (size + 1) / 2) << size;
        EXPECT_EQ(text.substr(0, size / 2), std::u16string(size / 2, u'\u6161')) << size;
    }
}

TEST_F(SettingAccess, NumbersTakeOnlyValuesOfTheirOwnSize) {
    store.PutDword(u"Software\\Quendal", u"Dword", 42);
    store.Put(u"Software\\Quendal", u"Short", kSettingTypeBinary, {1, 2});
    store.Put(u"Software\\Quendal", u"Long", kSettingTypeBinary, {1, 2, 3, 4, 5, 6, 7, 8});
    store.PutString(u"Software\\Quendal", u"Text", u"a");  // 4 bytes: taken, type not checked
    EXPECT_EQ(ReadSettingDword(key, u"Dword", 9), 42u);
    EXPECT_EQ(ReadSettingDword(key, u"Missing", 9), 9u);
    EXPECT_EQ(ReadSettingDword(key, u"Short", 9), 9u);
    EXPECT_EQ(ReadSettingDword(key, u"Long", 9), 9u);
    // The text "a" is the four bytes 61 00 00 00, which read as the number 0x61.
    EXPECT_EQ(ReadSettingDword(key, u"Text", 9), 0x61u);
    // The size must match exactly; a 4-byte value is not widened to fill a qword.
    EXPECT_EQ(ReadSettingQword(key, u"Dword", 9), 9u);
    EXPECT_EQ(ReadSettingDouble(key, u"Short", 1.5), 1.5);
    // The bytes 1 to 8 are read lowest first, so 8 ends up as the highest byte.
    EXPECT_EQ(ReadSettingQword(key, u"Long", 9), 0x0807060504030201u);
}

TEST_F(SettingAccess, StoreFailuresGiveDefaultsAndFalse) {
    store.PutString(u"Software\\Quendal", u"Text", u"stored");
    store.FailEntry("QueryValue", 5);
    store.FailEntry("SetValue", 5);
    EXPECT_EQ(ReadSettingString(key, u"Text", u"default"), u"default");
    EXPECT_EQ(ReadSettingDword(key, u"Text", 3), 3u);
    EXPECT_FALSE(SettingValueExists(key, u"Text"));
    EXPECT_FALSE(WriteSettingString(key, u"Text", u"new"));
    EXPECT_FALSE(WriteSettingDword(key, u"Dword", 1));
    // Looks into the store directly, since QueryValue is set to fail, and finds the old text still
    // in place after the refused write.
    EXPECT_EQ(store.Get(u"Software\\Quendal", u"Text")->bytes, WideBytes(u"stored"));
}

TEST_F(SettingAccess, MissingEntriesGiveDefaultsAndFalse) {
    // Replaces the table after the key was opened, so the helpers hold a valid key but have no
    // entries to call.
    PersistenceProvider::Bind(
        OfferedInterfaceRecord(u"PersistenceProviderInterface", std::vector<uintptr_t>(19)).Data());
    EXPECT_EQ(ReadSettingString(key, u"Text", u"default"), u"default");
    EXPECT_EQ(ReadSettingDword(key, u"Dword", 3), 3u);
    EXPECT_FALSE(WriteSettingQword(key, u"Qword", 1));
    EXPECT_FALSE(SettingKeyExists(nullptr, u"Software"));
    // Deleting a tree passes on the missing-entry status, where the other helpers can answer just
    // with a default or false.
    EXPECT_EQ(DeleteSettingKeyTree(nullptr, u"Software"), PersistenceProvider::kEntryMissing);
    // The store is bound again because TearDown closes the key through the table and then counts
    // the handles.
    PersistenceProvider::Bind(OfferedInterfaceRecord::For(store).Data());
}

TEST_F(SettingAccess, KeyAndValueExistence) {
    store.PutDword(u"Software\\Quendal\\Child", u"Value", 1);
    EXPECT_TRUE(SettingKeyExists(key, u"child"));
    EXPECT_FALSE(SettingKeyExists(key, u"Other"));
    EXPECT_TRUE(SettingKeyExistsA(nullptr, "Software\\Quendal"));
    // The value belongs to the child key, and the lookup does not search below the key it is
    // given.
    EXPECT_FALSE(SettingValueExists(key, u"Value"));
    // The one handle is the fixture's own; the existence checks have closed the keys they opened.
    EXPECT_EQ(store.OpenHandles(), 1u);
}

TEST_F(SettingAccess, DeleteKeyTreeRemovesEverythingBelow) {
    // The branches differ in depth, and keys at several levels hold values, so the walk has to
    // empty each level before it can remove the key above it.
    store.PutDword(u"Software\\Quendal\\Tree\\A\\A1", u"v", 1);
    store.PutDword(u"Software\\Quendal\\Tree\\A\\A2\\Deep", u"v", 1);
    store.PutDword(u"Software\\Quendal\\Tree\\B", u"v", 1);
    store.PutDword(u"Software\\Quendal\\Tree", u"v", 1);
    store.PutDword(u"Software\\Quendal\\Sibling", u"v", 1);
    EXPECT_EQ(DeleteSettingKeyTree(key, u"Tree"), kSettingSuccess);
    EXPECT_FALSE(store.HasKey(u"Software\\Quendal\\Tree"));
    EXPECT_TRUE(store.HasKey(u"Software\\Quendal\\Sibling"));
    EXPECT_EQ(store.OpenHandles(), 1u);
    // The tree is already gone, so a second deletion reports that it was not found, here through
    // the narrow form.
    EXPECT_EQ(DeleteSettingKeyTreeA(key, "Tree"), kSettingFileNotFound);
}

TEST_F(SettingAccess, DeleteKeyTreeEndsWhenAChildCannotBeDeleted) {
    store.PutDword(u"Software\\Quendal\\Tree\\A", u"v", 1);
    store.PutDword(u"Software\\Quendal\\Tree\\B\\Inner", u"v", 1);
    store.PutDword(u"Software\\Quendal\\Tree\\C", u"v", 1);
    // Protecting the innermost key also keeps B, which still has a child, and Tree above it.
    store.ProtectKey(u"Software\\Quendal\\Tree\\B\\Inner");
    EXPECT_EQ(DeleteSettingKeyTree(key, u"Tree"), kSettingAccessDenied);
    EXPECT_FALSE(store.HasKey(u"Software\\Quendal\\Tree\\A"));
    EXPECT_TRUE(store.HasKey(u"Software\\Quendal\\Tree\\B\\Inner"));
    // The walk went past B after the failure: C comes later and is gone, although the call as a
    // whole reports access denied.
    EXPECT_FALSE(store.HasKey(u"Software\\Quendal\\Tree\\C"));
    EXPECT_EQ(store.OpenHandles(), 1u);
}

// A child whose name cannot be given back to the store (it holds a zero, or does not fit the
// name buffer) stays, and so does its parent; the walk never takes such a name for the parent
// itself, in either form of the names.
TEST_F(SettingAccess, DeleteKeyTreePassesOverChildrenItCannotName) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of each literal, so the zeros stay part of the name; building
    // the string from a plain pointer would stop at the first one.
    const std::u16string odd[] = {std::u16string(u"\0"sv), std::u16string(u"\0tail"sv),
                                  std::u16string(u"Head\0tail"sv), std::u16string(600, u'z')};
    for (const bool narrow : {false, true}) {
        for (const std::u16string& name : odd) {
            SCOPED_TRACE(std::to_string(name.size()) + (narrow ? " narrow" : " wide"));
            // The tree is filled again for each round, because the round before removed the
            // ordinary children and left Tree and its odd child behind.
            store.PutDword(u"Software\\Quendal\\Tree\\" + name, u"v", 1);
            // "Head" is what "Head\0tail" becomes when cut at its zero. Having both means the cut
            // name does match a real key, which must be deleted once without the walk looping on
            // the odd child.
            store.PutDword(u"Software\\Quendal\\Tree\\Head", u"v", 1);
            store.PutDword(u"Software\\Quendal\\Tree\\Plain\\Inner", u"v", 1);
            store.PutDword(u"Software\\Quendal\\Tree", u"own", 1);

            EXPECT_NE(
                narrow ? DeleteSettingKeyTreeA(key, "Tree") : DeleteSettingKeyTree(key, u"Tree"),
                kSettingSuccess);
            EXPECT_TRUE(store.Get(u"Software\\Quendal\\Tree\\" + name, u"v"));
            // Tree's own value must survive: were a name beginning with a zero taken as empty, it
            // would refer to Tree itself.
            EXPECT_TRUE(store.Get(u"Software\\Quendal\\Tree", u"own"));
            EXPECT_FALSE(store.HasKey(u"Software\\Quendal\\Tree\\Head"));
            EXPECT_FALSE(store.HasKey(u"Software\\Quendal\\Tree\\Plain"));
            EXPECT_EQ(store.OpenHandles(), 1u);
        }
    }
}

// An empty name could be read as the open key itself, and deleting that would take its children
// along. Both forms must answer "not found" and leave the child alone.
TEST_F(SettingAccess, DeleteKeyTreeOfAnEmptyNameDeletesNothing) {
    store.PutDword(u"Software\\Quendal\\Child", u"v", 1);
    EXPECT_EQ(DeleteSettingKeyTree(key, u""), kSettingFileNotFound);
    EXPECT_EQ(DeleteSettingKeyTreeA(key, ""), kSettingFileNotFound);
    EXPECT_TRUE(store.HasKey(u"Software\\Quendal\\Child"));
}

TEST_F(SettingAccess, EnumerationListsSubkeysAndValues) {
    store.PutDword(u"Software\\Quendal\\First", u"v", 1);
    store.PutDword(u"Software\\Quendal\\Second", u"v", 1);
    store.PutString(u"Software\\Quendal", u"Name", u"text");
    uint32_t subkeys = 0;
    uint32_t values = 0;
    EXPECT_EQ(PersistenceProvider::QueryKeyInfo(key, &subkeys, &values), kSettingSuccess);
    EXPECT_EQ(subkeys, 2u);
    EXPECT_EQ(values, 1u);

    std::vector<std::u16string> names;
    for (uint32_t index = 0;; ++index) {
        char16_t name[512] = {};
        // On the way in this is the room in the name buffer; on success it comes back as the
        // length without the terminator, so it is set anew for each index.
        uint32_t units = 512;
        // The loop has no count of its own and ends with the first index that does not succeed.
        if (PersistenceProvider::EnumKey(key, index, name, &units) != kSettingSuccess) {
            break;
        }
        EXPECT_EQ(units, WideLength(name));
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"First", u"Second"}));

    char16_t name[260] = {};
    uint32_t units = 260;
    uint32_t type = 0;
    unsigned char data[4] = {};
    uint32_t size = sizeof data;
    // The 4 bytes offered are too few for "text", which takes 5 units or 10 bytes. The call
    // reports that more data is needed and leaves the required size in size, which then serves for
    // the second buffer.
    EXPECT_EQ(PersistenceProvider::EnumValue(key, 0, name, &units, &type, data, &size),
              kSettingMoreData);
    EXPECT_EQ(size, 10u);
    std::vector<unsigned char> whole(size);
    // Restored to the full room, since the call before may have overwritten it.
    units = 260;
    EXPECT_EQ(PersistenceProvider::EnumValue(key, 0, name, &units, &type, whole.data(), &size),
              kSettingSuccess);
    EXPECT_EQ(std::u16string(name), u"Name");
    EXPECT_EQ(type, kSettingTypeString);
    EXPECT_EQ(whole, WideBytes(u"text"));
    // Index 1 is past the one value present, which ends the enumeration; type, data and size are
    // left null because the caller wants none of them.
    EXPECT_EQ(PersistenceProvider::EnumValue(key, 1, name, &units, nullptr, nullptr, nullptr),
              kSettingNoMoreItems);
}

}  // namespace
}  // namespace qnd
