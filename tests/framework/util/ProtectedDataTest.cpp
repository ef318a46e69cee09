#include "framework/util/ProtectedData.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "framework/util/ProtectionKey.h"
#include "platform/TextConversion.h"
#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class ProtectedDataTest : public ::testing::Test {
  protected:
    void SetUp() override { UseKeyIn("keys"); }
    void TearDown() override { SetProtectionKeyFile(""); }

    // Only sets the paths. Neither folder nor key exists until something is protected or a test
    // creates them.
    void UseKeyIn(const std::string& folder) {
        folder_ = root_ / folder;
        keyFile_ = folder_ / "protection.key";
        SetProtectionKeyFile(keyFile_.string());
    }

    static Bytes Protect(std::u16string_view text) {
        // The starting byte shows whether old content is replaced, which matters for empty text,
        // whose result must have no bytes.
        Bytes bytes{0xEE};
        EXPECT_TRUE(ProtectSettingText(text, bytes));
        return bytes;
    }

    static mode_t ModeOf(const fs::path& path) {
        struct stat status;
        EXPECT_EQ(stat(path.c_str(), &status), 0);
        return status.st_mode & 0777;
    }

    ScratchFolder scratch_;
    const fs::path root_ = scratch_.Path();
    fs::path folder_, keyFile_;
};

TEST_F(ProtectedDataTest, NonAsciiTextRoundTripsAndNeverShowsInTheClear) {
    const std::u16string password = u"p\u00E4ss w\u20ACrd \U0001F511 secret";
    const Bytes stored = Protect(password);
    const std::string clear = WideToUtf8(password);
    // The text has 24 bytes in UTF-8, so 53 are stored: the length of the text is not hidden.
    EXPECT_EQ(stored.size(), 1 + 12 + clear.size() + 16);
    EXPECT_EQ(stored[0], 1);
    // Parts are searched too, because a partly readable value would not contain the whole text.
    for (const std::string& part : {clear, std::string("secret"), std::string("ss w")}) {
        EXPECT_EQ(std::search(stored.begin(), stored.end(), part.begin(), part.end()), stored.end())
            << part;
    }
    EXPECT_EQ(UnprotectSettingText(stored), password);
    EXPECT_NE(Protect(password), stored);  // a fresh nonce every time
}

TEST_F(ProtectedDataTest, TextIsReadToItsFirstZero) {
    using namespace std::string_view_literals;
    struct Case {
        std::u16string_view stored;
        std::u16string_view read;
    };
    const Case cases[] = {{u"ab\0cd"sv, u"ab"}, {u"\0secret"sv, u""}, {u"ab\0"sv, u"ab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.size());
        EXPECT_EQ(UnprotectSettingText(Protect(c.stored)), c.read);
    }
}

TEST_F(ProtectedDataTest, EmptyTextIsZeroBytesAndNeedsNoKey) {
    EXPECT_TRUE(Protect(u"").empty());
    EXPECT_EQ(UnprotectSettingText({}), u"");
    // No folder means that no key was made, neither for protecting nor for reading empty text.
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(ProtectedDataTest, AnyChangedByteReadsAsEmpty) {
    const Bytes stored = Protect(u"hunter2");
    for (size_t at = 0; at < stored.size(); ++at) {
        Bytes damaged = stored;
        // One flipped bit is enough, and each position is tried, including the leading byte and
        // the last one.
        damaged[at] ^= 0x01;
        EXPECT_EQ(UnprotectSettingText(damaged), u"") << "byte " << at;
    }
    // The overhead is 29 bytes, so 28 is one too short to hold even an empty text, and the last
    // size drops a single byte.
    for (size_t size : {size_t{1}, size_t{28}, stored.size() - 1}) {
        EXPECT_EQ(UnprotectSettingText(Bytes(stored.begin(), stored.begin() + size)), u"") << size;
    }
    Bytes longer = stored;
    longer.push_back(0);
    EXPECT_EQ(UnprotectSettingText(longer), u"");
    const std::string clear = "hunter2";
    EXPECT_EQ(UnprotectSettingText(Bytes(clear.begin(), clear.end())), u"");
}

TEST_F(ProtectedDataTest, ValueMadeWithAnotherKeyReadsAsEmpty) {
    const Bytes stored = Protect(u"hunter2");
    UseKeyIn("other");
    // This call makes the second key. Without it the read below would fail for lack of a key and
    // not because of a different one.
    Protect(u"makes the other key");
    EXPECT_EQ(UnprotectSettingText(stored), u"");
}

TEST_F(ProtectedDataTest, KeyIsMadeOnlyWhenProtecting) {
    // The input is longer than the overhead and starts with the expected 1, yet reading it must
    // not create a key.
    EXPECT_EQ(UnprotectSettingText(Bytes(40, 1)), u"");
    EXPECT_FALSE(fs::exists(folder_));
    Protect(u"x");
    EXPECT_EQ(ModeOf(folder_), 0700u);
    EXPECT_EQ(ModeOf(keyFile_), 0600u);
    EXPECT_EQ(fs::file_size(keyFile_), 32u);
    // One entry means that nothing but the key is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(ProtectedDataTest, KeyOpenToOthersIsRefusedAndKept) {
    const Bytes stored = Protect(u"hunter2");
    struct Case {
        const char* name;
        fs::path path;
        mode_t mode;
        mode_t restore;
    };
    const Case cases[] = {
        {"readable key", keyFile_, 0640, 0600},
        {"enterable folder", folder_, 0711, 0700},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(chmod(c.path.c_str(), c.mode), 0);
        EXPECT_EQ(UnprotectSettingText(stored), u"") << c.name;
        Bytes bytes{1};
        EXPECT_FALSE(ProtectSettingText(u"new", bytes)) << c.name;
        EXPECT_TRUE(bytes.empty()) << c.name;
        ASSERT_EQ(chmod(c.path.c_str(), c.restore), 0);
        // Getting the old text back after restoring the mode proves that the refused key was not
        // replaced by a new one.
        EXPECT_EQ(UnprotectSettingText(stored), u"hunter2") << c.name;
    }
}

TEST_F(ProtectedDataTest, KeyOfAnotherOwnerIsRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "changing the owner needs root";
    }
    const Bytes stored = Protect(u"hunter2");
    ASSERT_EQ(chown(keyFile_.c_str(), 4242, 4242), 0);
    EXPECT_EQ(UnprotectSettingText(stored), u"");
    // The key file is given back first, so that the folder's owner is the sole reason for the
    // second refusal.
    ASSERT_EQ(chown(keyFile_.c_str(), 0, 0), 0);
    ASSERT_EQ(chown(folder_.c_str(), 4242, 4242), 0);
    EXPECT_EQ(UnprotectSettingText(stored), u"");
}

TEST_F(ProtectedDataTest, BrokenOrLinkedKeyFileIsNeitherUsedNorReplaced) {
    fs::create_directory(folder_);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace);
    { std::ofstream(keyFile_) << "short"; }
    // The strict modes leave the length of 5 bytes, where a key has 32, as the reason for refusing
    // the file.
    fs::permissions(keyFile_, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    Bytes bytes;
    EXPECT_FALSE(ProtectSettingText(u"x", bytes));
    EXPECT_EQ(fs::file_size(keyFile_), 5u);

    fs::remove(keyFile_);
    UseKeyIn("real");
    const Bytes stored = Protect(u"hunter2");
    // UseKeyIn overwrites keyFile_, so the path of the real key must be saved before switching
    // back.
    const fs::path real = keyFile_;
    UseKeyIn("keys");
    // The link leads to the very key that made the value, so the read can fail only because it is
    // a link.
    fs::create_symlink(real, keyFile_);
    EXPECT_EQ(UnprotectSettingText(stored), u"");
}

TEST(ProtectionKey, DefaultLivesInTheAccountsHomeFolder) {
    // An empty path removes the explicit setting. The environment variable is consulted then, and
    // the home folder is used when that is unset too.
    SetProtectionKeyFile("");
    ::unsetenv("QND_PROTECTION_KEY_FILE");
    EXPECT_TRUE(GetProtectionKeyFile().ends_with("/.quendal/protection.key"));
    ::setenv("QND_PROTECTION_KEY_FILE", "/etc/qnd/key", 1);
    EXPECT_EQ(GetProtectionKeyFile(), "/etc/qnd/key");
    ::unsetenv("QND_PROTECTION_KEY_FILE");
    SetProtectionKeyFile("/somewhere/key");
    EXPECT_EQ(GetProtectionKeyFile(), "/somewhere/key");
    // The setting outlives this test, so it is cleared for the tests that run after it.
    SetProtectionKeyFile("");
}

}  // namespace
}  // namespace qnd
