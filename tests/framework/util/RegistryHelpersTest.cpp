#include "framework/util/RegistryHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/TextConversion.h"
#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

class RegistryHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetRegistryFile(folder_ / "registry");
        ASSERT_EQ(RegistryCreateKey(RegistryCurrentUser(), u"Software\\Qnd", &key_),
                  kRegistrySuccess);
    }
    void TearDown() override { RegistryCloseKey(key_); }

    // The size counts bytes, not characters. A failed assertion in here ends only this helper; the
    // calling test runs on with the failure recorded.
    void SetRaw(std::u16string_view name, uint32_t type, const void* data, uint32_t size) {
        ASSERT_EQ(RegistrySetValue(key_, name, type, data, size), kRegistrySuccess);
    }
    // Passing null for type and data asks for the size in bytes alone. It starts at zero, so a
    // failed query does not return an uninitialised number.
    uint32_t StoredSize(std::u16string_view name) {
        uint32_t size = 0;
        RegistryQueryValue(key_, name, nullptr, nullptr, &size);
        return size;
    }

    ScratchFolder folder_;
    RegistryKey key_ = nullptr;
};

// A number is read when the stored size matches exactly, here even under the binary type. Eight
// bytes read as a 32-bit number give the default 7, and four bytes read as a 64-bit number give
// -1; nothing is cut or widened.
TEST_F(RegistryHelpersTest, NumbersReadTheirExactSizeElseTheDefault) {
    const uint32_t four = 0x01020304;
    const uint64_t eight = 0x1122334455667788;
    SetRaw(u"binary4", kRegistryBinary, &four, 4);
    SetRaw(u"binary8", kRegistryBinary, &eight, 8);
    EXPECT_EQ(RegReadDwordW(key_, u"missing", 7), 7u);
    EXPECT_EQ(RegReadDwordW(key_, u"binary4", 7), four);
    EXPECT_EQ(RegReadDwordW(key_, u"binary8", 7), 7u);
    EXPECT_EQ(RegReadInt64W(key_, u"binary8", 7), static_cast<int64_t>(eight));
    EXPECT_EQ(RegReadInt64A(key_, "binary4", -1), -1);

    ASSERT_TRUE(RegWriteDwordA(key_, "dword", 99));
    ASSERT_TRUE(RegWriteDoubleW(key_, u"double", 2.5));
    ASSERT_TRUE(RegWriteInt64A(key_, "int64", -5));
    // Written as dword and found as DWORD: the lookup ignores case.
    EXPECT_EQ(RegReadDwordW(key_, u"DWORD", 0), 99u);
    EXPECT_EQ(RegReadDoubleA(key_, "double", 0), 2.5);
    EXPECT_EQ(RegReadInt64W(key_, u"int64", 0), -5);
    EXPECT_TRUE(RegValueExistsA(key_, "dword"));
    EXPECT_FALSE(RegValueExistsW(key_, u"nothing"));
}

TEST_F(RegistryHelpersTest, StringsAreReadByKindAndLength) {
    ::setenv("SystemRoot", "/opt/windows", 1);
    const std::u16string placeholder = u"%SystemRoot%\\x";
    const std::u16string long3000(3000, u'a');
    const std::u16string long70000(70000, u'b');
    struct Case {
        std::u16string name;
        uint32_t type;
        std::u16string stored, read;
    };
    // The same placeholder is stored under both string types, and only the expandable one is
    // expanded. 3000 characters come back whole while 70000 give the default, not a shortened
    // text. The last value has a zero at index 2, where reading ends.
    const Case cases[] = {
        {u"expand", kRegistryExpandString, placeholder, u"/opt/windows\\x"},
        {u"plain", kRegistryString, placeholder, placeholder},
        {u"long", kRegistryString, long3000, long3000},
        {u"toolong", kRegistryString, long70000, u"default"},
        {u"cut", kRegistryString, std::u16string(u"ab\0cd", 5), u"ab"},
    };
    for (const auto& c : cases) {
        // The size includes the terminating zero: the five characters of the last case make (5 +
        // 1) * 2 = 12 bytes.
        SetRaw(c.name, c.type, c.stored.c_str(), static_cast<uint32_t>((c.stored.size() + 1) * 2));
        EXPECT_EQ(RegReadStringW(key_, c.name, u"default"), c.read) << c.stored.size();
    }
    EXPECT_EQ(RegReadStringW(key_, u"missing", u"default"), u"default");
    EXPECT_EQ(RegReadStringA(key_, "expand", "default"), "/opt/windows\\x");

    ::unsetenv("SystemRoot");
    EXPECT_EQ(RegReadStringW(key_, u"expand", u""), u"\\x");
}

// Sizes are in bytes and count the zero. Three bytes of UTF-8 become two UTF-16 units, so (2 + 1)
// * 2 = 6 are stored. The binary forms keep their character width: abc takes 4 bytes narrow and 8
// wide.
TEST_F(RegistryHelpersTest, WrittenStringsKeepTheirTerminatingZero) {
    ASSERT_TRUE(RegWriteStringW(key_, u"empty", u""));
    EXPECT_EQ(StoredSize(u"empty"), 2u);
    ASSERT_TRUE(RegWriteStringA(key_, "narrow", "h\xc3\xa9"));
    EXPECT_EQ(StoredSize(u"narrow"), 6u);
    EXPECT_EQ(RegReadStringW(key_, u"narrow", u""), u"h\u00e9");
    EXPECT_EQ(RegReadStringA(key_, "narrow", ""), "h\xc3\xa9");
    ASSERT_TRUE(RegWriteStringBinaryA(key_, "binaryA", "abc"));
    EXPECT_EQ(StoredSize(u"binaryA"), 4u);
    EXPECT_EQ(RegReadStringA(key_, "binaryA", ""), "abc");
    ASSERT_TRUE(RegWriteStringBinaryW(key_, u"binaryW", u"abc"));
    EXPECT_EQ(StoredSize(u"binaryW"), 8u);
    EXPECT_EQ(RegReadStringW(key_, u"binaryW", u""), u"abc");
}

TEST_F(RegistryHelpersTest, DeleteKeyTreeRemovesNestedKeys) {
    for (auto path : {u"Tree\\A\\B\\C", u"Tree\\A\\D", u"Tree\\E"}) {
        RegistryKey key = nullptr;
        ASSERT_EQ(RegistryCreateKey(key_, path, &key), kRegistrySuccess);
        RegWriteDwordW(key, u"v", 1);
        RegistryCloseKey(key);
    }
    // Tree holds A and E, and A holds B and D, so one call has to clear several levels and
    // siblings.
    EXPECT_EQ(RegDeleteKeyTreeW(key_, u"Tree"), kRegistrySuccess);
    EXPECT_FALSE(RegKeyExistsW(key_, u"Tree"));
    EXPECT_EQ(RegDeleteKeyTreeA(key_, "Tree"), kRegistryNotFound);
}

TEST_F(RegistryHelpersTest, CopyKeyTreeWithRemoveMovesEverything) {
    for (auto path : {u"Source\\One", u"Source\\Two\\Deep", u"Source\\Three"}) {
        RegistryKey key = nullptr;
        ASSERT_EQ(RegistryCreateKey(key_, path, &key), kRegistrySuccess);
        // The value records the original path, so after the move it tells which source key a copy
        // came from.
        RegWriteStringW(key, u"name", path);
        RegistryCloseKey(key);
    }
    RegWriteDwordW(key_, u"top", 1);
    RegistryKey source = nullptr;
    RegistryOpenKey(key_, u"Source", &source);
    // This value sits on the root of the copied tree itself, which the loop over the subkeys below
    // does not cover.
    RegWriteDwordW(source, u"count", 3);
    RegistryCloseKey(source);

    EXPECT_EQ(RegCopyKeyTreeW(key_, u"Source", key_, u"Moved\\Here", true), 1);
    EXPECT_FALSE(RegKeyExistsW(key_, u"Source"));
    for (auto path : {u"One", u"Two\\Deep", u"Three"}) {
        RegistryKey key = nullptr;
        ASSERT_EQ(RegistryOpenKey(key_, u"Moved\\Here\\" + std::u16string(path), &key),
                  kRegistrySuccess);
        EXPECT_EQ(RegReadStringW(key, u"name", u""), u"Source\\" + std::u16string(path));
        RegistryCloseKey(key);
    }
    RegistryKey moved = nullptr;
    RegistryOpenKey(key_, u"Moved\\Here", &moved);
    EXPECT_EQ(RegReadDwordW(moved, u"count", 0), 3u);
    RegistryCloseKey(moved);

    EXPECT_EQ(RegCopyKeyTreeA(key_, "Missing", key_, "Target", false), 0);
    // An empty source path is refused like a missing one, and neither call may leave an empty
    // Target behind.
    EXPECT_EQ(RegCopyKeyTreeA(key_, "", key_, "Target", false), 0);
    EXPECT_FALSE(RegKeyExistsA(key_, "Target"));
}

// A copy into its own tree would meet its own copies among the subkeys and never end.
TEST_F(RegistryHelpersTest, CopyKeyTreeIntoItselfOrBelowIsRefusedAndWritesNothing) {
    RegistryKey source = nullptr;
    ASSERT_EQ(RegistryCreateKey(key_, u"Source\\Child", &source), kRegistrySuccess);
    RegWriteDwordW(source, u"value", 1);
    RegistryCloseKey(source);
    ASSERT_EQ(RegistryOpenKey(key_, u"Source", &source), kRegistrySuccess);
    struct Case {
        RegistryKey targetKey;
        const char16_t* targetPath;
    };
    // Each target is Source or lies below it, spelled differently: the same path, a doubled
    // separator, other letter case, a path relative to a handle on Source, and a path from the
    // user root. Comparing the path texts as given would miss all but the first.
    const Case cases[] = {
        {key_, u"Source"},
        {key_, u"Source\\\\Copy"},
        {key_, u"SOURCE\\child\\Copy"},
        {source, u"Copy"},
        {RegistryCurrentUser(), u"Software\\Qnd\\Source\\New\\Deeper"},
    };
    const std::string before = ReadWholeFile(folder_ / "registry");
    for (const Case& c : cases) {
        for (bool removeSource : {false, true}) {
            SCOPED_TRACE(std::string(WideToUtf8(c.targetPath)) + (removeSource ? " moved" : ""));
            EXPECT_EQ(RegCopyKeyTreeW(key_, u"Source", c.targetKey, c.targetPath, removeSource), 0);
            EXPECT_EQ(ReadWholeFile(folder_ / "registry"), before);
        }
    }
    RegistryCloseKey(source);

    // SourceCopy begins with the same letters as Source but is its sibling, so the check has to
    // compare whole path parts, not a text prefix.
    EXPECT_EQ(RegCopyKeyTreeW(key_, u"Source", key_, u"SourceCopy", false), 1);
    RegistryKey copy = nullptr;
    ASSERT_EQ(RegistryOpenKey(key_, u"SourceCopy\\Child", &copy), kRegistrySuccess);
    EXPECT_EQ(RegReadDwordW(copy, u"value", 0), 1u);
    RegistryCloseKey(copy);
}

}  // namespace
}  // namespace qnd
