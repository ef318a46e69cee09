/*
 * Exercises a registry whose tree lives in one file, chosen with SetRegistryFile. That choice is
 * shared state, so SetUp points it at the scratch folder of the running test before any key is
 * opened, and tests set it again to move to another file or back. Keys are made through Create,
 * and values go in and out through the plain registry functions. Files with odd or damaged content
 * are built by hand, as a literal or with RegistryFileBytes, then loaded by the ordinary calls and
 * compared by value or byte for byte.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { SetRegistryFile(folder_ / "registry"); }

    // Returns a handle that the caller has to close. EXPECT is used because ASSERT cannot appear
    // in a function that returns a value, so after a failure the test runs on with whatever key
    // holds, which starts as null.
    RegistryKey Create(std::u16string_view path) {
        RegistryKey key = nullptr;
        EXPECT_EQ(RegistryCreateKey(RegistryCurrentUser(), path, &key), kRegistrySuccess);
        return key;
    }

    ScratchFolder folder_;
};

TEST_F(RegistryTest, QueryReportsTheSizeNeededWithMoreData) {
    RegistryKey key = Create(u"Software\\Test");
    // The array has 11 bytes with its terminator, but only 10 are stored. The terminator is thus
    // no part of the value, and the sizes below come out as 10.
    const char data[] = "0123456789";
    ASSERT_EQ(RegistrySetValue(key, u"Value", kRegistryBinary, data, 10), kRegistrySuccess);

    struct Case {
        bool withData;
        uint32_t bufferSize;
        int32_t status;
    };
    // With room for 4 bytes the query gives kRegistryMoreData and still sets size to 10, so a
    // caller can allocate and ask again. With room for 64 it lowers size to 10. Asking without a
    // buffer counts as success.
    const Case cases[] = {{false, 0, kRegistrySuccess},
                          {true, 4, kRegistryMoreData},
                          {true, 10, kRegistrySuccess},
                          {true, 64, kRegistrySuccess}};
    for (const auto& c : cases) {
        char buffer[64] = {};
        uint32_t type = 0;
        uint32_t size = c.bufferSize;
        // The value was stored as "Value" and is asked for as "VALUE", so the lookup has to ignore
        // case.
        EXPECT_EQ(RegistryQueryValue(key, u"VALUE", &type, c.withData ? buffer : nullptr, &size),
                  c.status);
        EXPECT_EQ(size, 10u);
        EXPECT_EQ(type, kRegistryBinary);
        // The zero-filled buffer ends the string after the tenth byte. In the 4 byte case it must
        // stay empty: no partial "0123" is copied.
        EXPECT_EQ(std::string(buffer),
                  c.status == kRegistrySuccess && c.withData ? "0123456789" : "");
    }
    uint32_t size = 64;
    EXPECT_EQ(RegistryQueryValue(key, u"Missing", nullptr, nullptr, &size), kRegistryNotFound);
    RegistryCloseKey(key);
}

TEST_F(RegistryTest, TreeIsKeptInTheFileAcrossReloads) {
    RegistryKey key = Create(u"Software\\Kept\\Deep");
    const uint32_t number = 42;
    RegistrySetValue(key, u"Number", kRegistryDword, &number, 4);
    RegistryCloseKey(key);

    // Moving to another file and back makes the tree come from disk. The handle was closed first,
    // so none is open across the switch.
    SetRegistryFile(folder_ / "other");
    EXPECT_NE(RegistryOpenKey(RegistryCurrentUser(), u"Software\\Kept", &key), kRegistrySuccess);
    SetRegistryFile(folder_ / "registry");
    ASSERT_EQ(RegistryOpenKey(RegistryCurrentUser(), u"software\\KEPT\\deep", &key),
              kRegistrySuccess);
    uint32_t read = 0, size = 4;
    EXPECT_EQ(RegistryQueryValue(key, u"Number", nullptr, &read, &size), kRegistrySuccess);
    EXPECT_EQ(read, 42u);
    std::u16string name;
    // Creating the deep path also made the keys above it, but only "Software" stands directly
    // below the root, so index 1 is already past the end.
    EXPECT_EQ(RegistryEnumKey(RegistryCurrentUser(), 0, &name), kRegistrySuccess);
    EXPECT_EQ(name, u"Software");
    EXPECT_EQ(RegistryEnumKey(RegistryCurrentUser(), 1, &name), kRegistryNoMoreItems);
    RegistryCloseKey(key);
    // Masking with perms::all leaves out the set-id and sticky bits. What remains must be read and
    // write for the owner and nothing for group or others.
    EXPECT_EQ(
        std::filesystem::status(folder_ / "registry").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(RegistryTest, DamagedFileIsReportedAndLeftAlone) {
    // After the header comes a key record whose length, low byte first, is 0x7FFFFFFF, or
    // 2147483647 bytes, with no path bytes behind it. A loader has to check the length against
    // what is left in the file.
    const std::string damaged = "QNDREG1\nK\xff\xff\xff\x7f";
    const std::string path = folder_.Write("damaged", damaged);
    SetRegistryFile(path);
    RegistryKey key = nullptr;
    // Creating a key would normally save the tree. The load error must stop that, or the damaged
    // bytes compared below would be overwritten.
    EXPECT_EQ(RegistryCreateKey(RegistryCurrentUser(), u"A", &key), kRegistryCorrupt);
    EXPECT_EQ(ReadWholeFile(path), damaged);
}

// A file record by record: 'K' and a path, or 'V', a name, a kind and data.
class RegistryFileBytes {
  public:
    RegistryFileBytes& Key(std::u16string_view path) {
        bytes_ += 'K';
        return Text(path);
    }
    // A value belongs to the key record before it, so the order of the chained calls matters. The
    // data is preceded by its length in bytes, here 4.
    RegistryFileBytes& Dword(std::u16string_view name, uint32_t value) {
        bytes_ += 'V';
        Text(name);
        Number(kRegistryDword);
        Number(4);
        Number(value);
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

  private:
    // Writes four bytes, low byte first: the cast keeps the lowest eight bits of each shift, so
    // 0x01020304 becomes 04 03 02 01.
    void Number(uint32_t number) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_ += static_cast<char>(number >> shift);
        }
    }
    // The length counts bytes, not units: u"Kept" gives the number 8 and then 4B 00 65 00 70 00 74
    // 00.
    RegistryFileBytes& Text(std::u16string_view text) {
        Number(static_cast<uint32_t>(text.size() * 2));
        for (char16_t unit : text) {
            bytes_ += static_cast<char>(unit);
            bytes_ += static_cast<char>(unit >> 8);
        }
        return *this;
    }
    std::string bytes_ = "QNDREG1\n";
};

// Gives 0 when the key does not open, and the status of the query is ignored. Stored numbers must
// therefore differ from 0 for a test to tell them from a failure.
uint32_t ReadDword(std::u16string_view path, std::u16string_view name) {
    RegistryKey key = nullptr;
    uint32_t value = 0, size = 4;
    if (RegistryOpenKey(RegistryCurrentUser(), path, &key) == kRegistrySuccess) {
        RegistryQueryValue(key, name, nullptr, &value, &size);
        RegistryCloseKey(key);
    }
    return value;
}

TEST_F(RegistryTest, KeyRecordWithoutANameIsDroppedAndTheRestLoadsAndSavesAgain) {
    // An earlier save wrote values that had no key before the first key record.
    const std::string file = RegistryFileBytes()
                                 .Dword(u"Orphan", 1)
                                 .Key(u"")
                                 .Dword(u"Nameless", 2)
                                 .Key(u"\\\\")
                                 .Dword(u"OnlySeparators", 3)
                                 .Key(u"HKEY_CURRENT_USER\\Software\\Kept")
                                 .Dword(u"Value", 4)
                                 .Bytes();
    // Values 1, 2 and 3 have no named key to belong to: one precedes the first key record, one
    // follows an empty path and one a path of two backslashes. Value 4 has a key, whose path in
    // the file begins with the root's name while ReadDword is given the path below it.
    SetRegistryFile(folder_.Write("found", file));
    EXPECT_EQ(ReadDword(u"Software\\Kept", u"Value"), 4u);

    RegistryKey key = Create(u"Software\\Added");  // saves the whole tree
    RegistryCloseKey(key);
    SetRegistryFile(folder_ / "found");
    EXPECT_EQ(ReadDword(u"Software\\Kept", u"Value"), 4u);
    EXPECT_EQ(RegistryOpenKey(RegistryCurrentUser(), u"Software\\Added", &key), kRegistrySuccess);
    RegistryCloseKey(key);
    // The length is passed because the text holds zero bytes, at the first of which a plain
    // conversion would stop. Six units of two bytes make 12.
    const std::string orphan("O\0r\0p\0h\0a\0n\0", 12);
    EXPECT_EQ(ReadWholeFile(folder_ / "found").find(orphan), std::string::npos);
}

TEST_F(RegistryTest, HandlesAndDeletionFollowTheWindowsRules) {
    RegistryKey parent = Create(u"P");
    RegistryKey child = Create(u"P\\C");
    // P still has the subkey C, so it is refused until C is gone. C itself can be deleted although
    // a handle to it is open.
    EXPECT_EQ(RegistryDeleteKey(RegistryCurrentUser(), u"P"), kRegistryAccessDenied);
    EXPECT_EQ(RegistryDeleteKey(RegistryCurrentUser(), u"P\\C"), kRegistrySuccess);
    EXPECT_EQ(RegistryDeleteKey(RegistryCurrentUser(), u"P\\C"), kRegistryNotFound);
    std::u16string name;
    // The open handle outlives its key: it reports the deletion until it is closed, and closing it
    // still succeeds. After that the same handle is merely invalid.
    EXPECT_EQ(RegistryEnumKey(child, 0, &name), kRegistryKeyDeleted);
    EXPECT_EQ(RegistryCloseKey(child), kRegistrySuccess);
    EXPECT_EQ(RegistryCloseKey(child), kRegistryInvalidHandle);
    EXPECT_EQ(RegistryEnumKey(child, 0, &name), kRegistryInvalidHandle);
    EXPECT_EQ(RegistryCloseKey(parent), kRegistrySuccess);
    // Closing the predefined root reports success but does not end it, as the listing that follows
    // shows by still finding P.
    EXPECT_EQ(RegistryCloseKey(RegistryCurrentUser()), kRegistrySuccess);
    EXPECT_EQ(RegistryEnumKey(RegistryCurrentUser(), 0, &name), kRegistrySuccess);
}

}  // namespace
}  // namespace qnd
