/*
 * Runs WriteProtectedSetting and ReadProtectedSetting against the fake settings store, with the
 * protection key kept in a file inside a scratch folder. The tests look at both ends of the path:
 * the text that comes back, and the raw type and bytes the store holds in between. A failed read
 * gives empty text and no status, while a failed write returns one, so tests of reading compare
 * with empty text and tests of writing compare status codes. Several tests switch the key file
 * part way through and must switch it back before they expect the old value to be readable.
 */
#include "framework/host/ProtectedSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "framework/util/ProtectionKey.h"
#include "platform/TextConversion.h"
#include "tests/framework/host/SettingsStoreFixture.h"
#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

using Bytes = std::vector<unsigned char>;

class ProtectedSetting : public test::SettingsStoreFixture {
  protected:
    // The base fixture goes first, then the key file is pointed into this test's own folder, so a
    // key made by one test is not picked up by another.
    void SetUp() override {
        SettingsStoreFixture::SetUp();
        SetProtectionKeyFile(scratch / "keys/protection.key");
    }
    // The key path is set through a free function and not held by the fixture, so it is replaced
    // here, while the scratch folder still exists; the folder member is destroyed after TearDown.
    void TearDown() override {
        SetProtectionKeyFile("");
        SettingsStoreFixture::TearDown();
    }

    static bool Contains(const Bytes& haystack, const std::string& needle) {
        return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
               haystack.end();
    }

    ScratchFolder scratch;
};

TEST_F(ProtectedSetting, NonAsciiTextRoundTripsAndIsNeverStoredInTheClear) {
    const std::u16string password = u"p\u00E4ss w\u20ACrd \U0001F511";
    ASSERT_EQ(WriteProtectedSetting(key, u"Password", password), kSettingSuccess);
    const auto stored = Stored(u"Password");
    EXPECT_EQ(stored.type, kSettingTypeBinary);
    EXPECT_FALSE(Contains(stored.bytes, WideToUtf8(password)));
    // An ASCII run from the middle of the password, whose bytes are the same in UTF-8 as in the
    // literal.
    EXPECT_FALSE(Contains(stored.bytes, "ss w"));
    EXPECT_EQ(ReadProtectedSetting(key, u"Password"), password);
}

// Empty text reads back the same as a failed read, so the stored type and size are checked as
// well; they show that the write took place.
TEST_F(ProtectedSetting, EmptyTextIsZeroBinaryBytes) {
    ASSERT_EQ(WriteProtectedSetting(key, u"Password", u""), kSettingSuccess);
    EXPECT_EQ(Stored(u"Password").type, kSettingTypeBinary);
    EXPECT_TRUE(Stored(u"Password").bytes.empty());
    EXPECT_EQ(ReadProtectedSetting(key, u"Password"), u"");
}

TEST_F(ProtectedSetting, AnyChangedByteReadsAsEmpty) {
    ASSERT_EQ(WriteProtectedSetting(key, u"Password", u"hunter2"), kSettingSuccess);
    const Bytes good = Stored(u"Password").bytes;
    for (size_t at = 0; at < good.size(); ++at) {
        // Starts from the good bytes on each pass, so exactly one byte differs by its lowest bit
        // and an earlier change cannot hide the effect of this one.
        Bytes damaged = good;
        damaged[at] ^= 0x01;
        store.Put(kPath, u"Password", kSettingTypeBinary, damaged);
        EXPECT_EQ(ReadProtectedSetting(key, u"Password"), u"") << at;
    }
}

TEST_F(ProtectedSetting, ValuesThatAreNotProtectedTextReadAsEmpty) {
    ASSERT_EQ(WriteProtectedSetting(key, u"Password", u"hunter2"), kSettingSuccess);
    const Bytes good = Stored(u"Password").bytes;

    // A value of string type is not handed back as it stands, even though its text is perfectly
    // readable.
    store.PutString(kPath, u"Plain", u"hunter2");
    EXPECT_EQ(ReadProtectedSetting(key, u"Plain"), u"");
    EXPECT_EQ(ReadProtectedSetting(key, u"Missing"), u"");
    store.Put(kPath, u"Huge", kSettingTypeBinary, Bytes(0x20000, 1));
    EXPECT_EQ(ReadProtectedSetting(key, u"Huge"), u"");

    // The stored bytes are untouched here; only the key differs. The first key file is then
    // restored, so that the next empty result comes from the failing query and not from the wrong
    // key.
    SetProtectionKeyFile(scratch / "other/protection.key");
    EXPECT_EQ(ReadProtectedSetting(key, u"Password"), u"");
    SetProtectionKeyFile(scratch / "keys/protection.key");
    store.FailEntry("QueryValue", kSettingAccessDenied);
    EXPECT_EQ(ReadProtectedSetting(key, u"Password"), u"");
    EXPECT_EQ(Stored(u"Password").bytes, good);
}

TEST_F(ProtectedSetting, ValuesLargerThanTheFirstBufferTakeASecondQuery) {
    const std::u16string password(3000, u'\u00E9');  // 6000 bytes of UTF-8
    ASSERT_EQ(WriteProtectedSetting(key, u"Password", password), kSettingSuccess);
    // Guards the premise of the test: if the stored form shrank to 4096 bytes or fewer, the second
    // query would no longer be exercised.
    ASSERT_GT(Stored(u"Password").bytes.size(), 4096u);
    EXPECT_EQ(ReadProtectedSetting(key, u"Password"), password);
}

TEST_F(ProtectedSetting, FailedProtectionIsReportedAndKeepsTheStoredValue) {
    ASSERT_EQ(WriteProtectedSetting(key, u"Password", u"old secret"), kSettingSuccess);
    const Bytes old = Stored(u"Password").bytes;

    // The key cannot be made below a plain file.
    SetProtectionKeyFile(scratch.Write("file", "x") + "/protection.key");
    // Protection has to fail before anything reaches the store, otherwise the old secret would
    // already be lost when the error is returned.
    EXPECT_EQ(WriteProtectedSetting(key, u"Password", u"new secret"), kSettingProtectionFailed);
    EXPECT_EQ(Stored(u"Password").bytes, old);

    SetProtectionKeyFile(scratch / "keys/protection.key");
    EXPECT_EQ(ReadProtectedSetting(key, u"Password"), u"old secret");
}

// The store's own status comes back unchanged, distinct from kSettingProtectionFailed.
TEST_F(ProtectedSetting, StoreFailureIsReported) {
    store.FailEntry("SetValue", kSettingAccessDenied);
    EXPECT_EQ(WriteProtectedSetting(key, u"Password", u"x"), kSettingAccessDenied);
}

}  // namespace
}  // namespace qnd
