/*
 * Checks the file helpers against real files in a scratch folder: listing, attributes, modified
 * times, allocation unit and swapping two paths. Each test builds its own folder and sets modes or
 * contents explicitly before calling a helper. Most also try a missing path, to pin down how
 * failure is reported.
 */
#include "platform/FileProperties.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/FolderListing.h"
#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

// The link points at a real folder, so following it would report a folder. The listing has to
// describe the link itself, with size 0.
TEST(FolderListing, ListsEntriesWithoutDotsAndNeverCountsALinkAsAFolder) {
    ScratchFolder folder;
    folder.Write("file.txt", "12345");
    folder.Write(".hidden", "");
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_directory_symlink(folder / "sub", folder / "link");
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(folder.Path().string(), entries));
    // Folder order depends on the file system, so the entries are sorted to line up with the
    // expected table, where the dot of ".hidden" sorts before the letters.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 4u);
    struct Expected {
        std::string name;
        bool isFolder;
        uint64_t size;
    };
    const Expected expected[] = {
        {".hidden", false, 0}, {"file.txt", false, 5}, {"link", false, 0}, {"sub", true, 0}};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].isFolder, expected[i].isFolder) << expected[i].name;
        EXPECT_EQ(entries[i].size, expected[i].size) << expected[i].name;
    }
    EXPECT_TRUE(IsFolderNotLink(folder / "sub"));
    EXPECT_FALSE(IsFolderNotLink(folder / "link"));
    // The error code is checked directly after the failing call, before other library calls can
    // overwrite it.
    EXPECT_FALSE(ListFolder(folder / "missing", entries));
    EXPECT_EQ(errno, ENOENT);
}

// Read-only means no write bit at all: 0464 denies the owner writing but lets the group write, so
// it counts as normal. A leading dot gives hidden, and normal appears only when no other attribute
// applies, so a plain folder is just a directory.
TEST(FileProperties, AttributesFollowModeAndName) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_directory(folder / ".subhidden");
    struct Case {
        std::string name;
        mode_t mode;
        uint32_t attributes;
    };
    const Case cases[] = {
        {"plain", 0644, kFileAttributeNormal},
        {"locked", 0444, kFileAttributeReadOnly},
        {"groupwritable", 0464, kFileAttributeNormal},
        {".profile", 0600, kFileAttributeHidden},
        {".locked", 0400, kFileAttributeHidden | kFileAttributeReadOnly},
        {"sub", 0755, kFileAttributeDirectory},
        {".subhidden", 0555,
         kFileAttributeDirectory | kFileAttributeHidden | kFileAttributeReadOnly},
    };
    for (const auto& c : cases) {
        const std::string path = folder / c.name;
        // The two folders were made beforehand, so only the names still missing become files here.
        if (!std::filesystem::exists(path)) {
            folder.Write(c.name, "x");
        }
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        uint32_t attributes = 0;
        ASSERT_TRUE(ReadFileAttributes(path, attributes));
        EXPECT_EQ(attributes, c.attributes) << c.name;
        // With a trailing slash the last path component is empty, yet the hidden attribute must
        // still come from the folder's name.
        if ((c.attributes & kFileAttributeDirectory) != 0) {
            ASSERT_TRUE(ReadFileAttributes(path + "/", attributes));
            EXPECT_EQ(attributes, c.attributes) << c.name << "/";
        }
    }
    uint32_t attributes = 0;
    EXPECT_FALSE(ReadFileAttributes(folder / "missing", attributes));
}

// Setting read-only clears all three write bits, so 0664 becomes 0444. Clearing it adds owner
// write only if nobody can write: 0444 becomes 0644, while 0620 stays as it is. Hidden has no
// effect on the mode.
TEST(FileProperties, WritingReadOnlyChangesOnlyTheWriteBits) {
    ScratchFolder folder;
    const std::string path = folder.Write("file", "x");
    struct Case {
        mode_t before;
        uint32_t attributes;
        mode_t after;
    };
    const Case cases[] = {
        {0664, kFileAttributeReadOnly, 0444},
        {0444, kFileAttributeNormal, 0644},
        {0440, 0, 0640},
        {0620, kFileAttributeHidden, 0620},
        {0750, kFileAttributeReadOnly | kFileAttributeHidden, 0550},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        ASSERT_TRUE(WriteFileAttributes(path, c.attributes));
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        // The mask drops the file type bits that stat returns along with the permissions. A
        // failure prints the starting mode in octal.
        EXPECT_EQ(status.st_mode & 07777, c.after) << std::oct << c.before;
    }
    EXPECT_FALSE(WriteFileAttributes(folder / "missing", kFileAttributeNormal));
}

TEST(FileProperties, ModifiedTimeRoundTripsToTheMillisecond) {
    ScratchFolder folder;
    const std::string path = folder.Write("file", "x");
    // The negative time needs rounding down: -1500 ms is -2 s plus 500 ms, as the nanosecond part
    // cannot be negative. The last value, over 4.1 billion seconds, does not fit in signed 32-bit
    // seconds.
    for (const int64_t time :
         {int64_t{0}, int64_t{1700000000123}, int64_t{-1500}, int64_t{4102444800999}}) {
        ASSERT_TRUE(WriteModifiedTime(path, time));
        int64_t read = 0;
        ASSERT_TRUE(ReadModifiedTime(path, read));
        EXPECT_EQ(read, time);
    }
    int64_t read = 0;
    EXPECT_FALSE(ReadModifiedTime(folder / "missing", read));
    EXPECT_FALSE(WriteModifiedTime(folder / "missing", 0));
}

TEST(FileProperties, AllocationUnitOfAnExistingVolume) {
    ScratchFolder folder;
    const uint32_t unit = AllocationUnitSize(folder.Path().string());
    EXPECT_GT(unit, 0u);
    // A power of two shares no bit with the number below it, as with 4096 and 4095. Zero would
    // pass this too, hence the check before it.
    EXPECT_EQ(unit & (unit - 1), 0u);
    EXPECT_EQ(AllocationUnitSize(folder / "missing"), 0u);
}

// After a failed swap the first file must keep its contents and the missing name must not appear,
// which rules out a half-finished rename.
TEST(ExchangePaths, SwapsTwoFilesOrLeavesBothAlone) {
    ScratchFolder folder;
    const std::string first = folder.Write("first", "one");
    const std::string second = folder.Write("second", "two");
    ASSERT_TRUE(ExchangePaths(first, second));
    EXPECT_EQ(ReadWholeFile(first), "two");
    EXPECT_EQ(ReadWholeFile(second), "one");
    EXPECT_FALSE(ExchangePaths(first, folder / "missing"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(ReadWholeFile(first), "two");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
}  // namespace qnd
