/*
 * Checks the file and path helpers against real files on a POSIX system, and the text-only path
 * test against fixed strings. Tests that touch the disk work in their own ScratchFolder, prepare
 * files there through narrow native paths, call the helpers mostly with UTF-16 paths, then look at
 * the result through native calls or ReadWholeFile. Many are tables of cases run in one loop. Two
 * pieces of state belong to the whole process, the default OpenSSL properties and the TMPDIR
 * variable, so the code that changes them puts them back before later tests run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/util/FileContent.h"
#include "framework/util/FileHandles.h"
#include "framework/util/FilePlacement.h"
#include "framework/util/FileTimesAndAttributes.h"
#include "framework/util/PathChecks.h"
#include "framework/util/TextFile.h"
#include "platform/TextConversion.h"
#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

namespace fs = std::filesystem;

// Bridges the two path forms: the scratch folder and the system calls take UTF-8, while most
// helpers under test take UTF-16.
std::u16string Wide(const std::string& path) {
    return Utf8ToWide(path);
}

TEST(PathChecks, ExistenceAndReadability) {
    ScratchFolder folder;
    const std::string file = folder.Write("file", "x");
    const std::string empty = folder.Write("empty", "");
    fs::create_directory(folder / "sub");
    // The link's target is never created. PathExists must still report the link itself, so it
    // cannot follow links, while the other two checks must answer false for it.
    fs::create_symlink(folder / "missing", folder / "dangling");
    struct Case {
        std::string path;
        bool folderExists, pathExists, readable;
    };
    const Case cases[] = {
        {file, false, true, true},
        {empty, false, true, true},
        {folder / "sub", true, true, false},
        {folder / "missing", false, false, false},
        {folder / "dangling", false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderExists(Wide(c.path)), c.folderExists) << c.path;
        EXPECT_EQ(PathExists(Wide(c.path)), c.pathExists) << c.path;
        EXPECT_EQ(IsFileReadable(Wide(c.path)), c.readable) << c.path;
    }
    // The helpers must accept a backslash as a separator even though the native one is a slash.
    // Taken literally, the backslash would be part of a file name and the folder would not be
    // found.
    std::u16string backslashed = Wide(folder.Path().string()) + u"\\sub";
    EXPECT_TRUE(FolderExists(backslashed));
}

// What each reader makes of a path: true when it read the path as a file.
struct Reader {
    const char* name;
    bool (*reads)(const std::u16string& path);
};

// Gives readers with different result types one signature; the lambdas capture nothing, so they
// convert to plain function pointers. ReadFileToString is judged by a non-empty result, so the
// regular file used with this table must have content.
const Reader kReaders[] = {
    {"IsFileReadable", [](const std::u16string& path) { return IsFileReadable(path); }},
    {"ReadFileBytes",
     [](const std::u16string& path) { return ReadFileBytes(path, -1).has_value(); }},
    {"ReadFileToString",
     [](const std::u16string& path) { return !ReadFileToString(path).empty(); }},
    {"ComputeFileMd5",
     [](const std::u16string& path) {
         uint8_t digest[16];
         return ComputeFileMd5(path, digest);
     }},
    {"ReadFileSizeByPath",
     [](const std::u16string& path) { return ReadFileSizeByPath(path).has_value(); }},
};

// Opening a named pipe for reading waits for a writer; should a reader wait, one is opened after
// the time-out, so the test fails instead of hanging.
TEST(FileContent, ReadersTakeOnlyRegularFilesAndNeverWaitOnANamedPipe) {
    using namespace std::chrono_literals;
    ScratchFolder folder;
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string file = folder.Write("file", "content");
    fs::create_directory(folder / "folder");
    struct Case {
        std::string path;
        bool regular;
    };
    const Case cases[] = {
        {pipe, false}, {"/dev/null", false}, {folder / "folder", false}, {file, true}};
    for (const Case& c : cases) {
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(c.path + " " + reader.name);
            // The reader runs on its own thread so that this one can time it. The future's
            // destructor also waits for that thread, so a blocked reader has to be released before
            // the loop can go on.
            auto read = std::async(std::launch::async, reader.reads, Wide(c.path));
            if (read.wait_for(10s) != std::future_status::ready) {
                // Opening the write end releases a reader blocked in open. With O_NONBLOCK this
                // open cannot block in turn: if no reader is there it fails at once.
                ADD_FAILURE() << "waited for a writer";
                ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
            }
            EXPECT_EQ(read.get(), c.regular);
        }
    }
}

// None of these paths is created, so the answer comes from the text alone. "C:\a\..\b\c" becomes
// "C:\b\c" and lies inside "C:\b". "C:\bc" only shares leading characters, so a match must end at
// a separator. The folder itself is not inside, yet the same path with a trailing separator is.
// Letter case and the kind of slash make no difference, and an empty path or folder gives false.
TEST(PathChecks, IsPathInsideResolvesDotsAsText) {
    struct Case {
        std::u16string path, folder;
        bool inside;
    };
    const Case cases[] = {
        {u"C:\\a\\..\\b\\c", u"C:\\b", true},
        {u"C:\\bc", u"C:\\b", false},
        {u"C:\\b", u"C:\\b", false},
        {u"C:\\b\\", u"C:\\b", true},
        {u"c:\\B\\x", u"C:\\b\\", true},
        {u"/opt/qnd/Bases/./daily.avc", u"\\opt\\qnd", true},
        {u"/opt/qnd/../etc/passwd", u"/opt/qnd", false},
        {u"", u"/opt", false},
        {u"/opt/a", u"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPathInside(c.path, c.folder), c.inside)
            << WideToUtf8(c.path) << " in " << WideToUtf8(c.folder);
    }
}

TEST(FileContent, ReadsTheStartOrTheWholeFile) {
    ScratchFolder folder;
    const std::u16string path = Wide(folder.Write("file", "0123456789"));
    struct Case {
        int64_t count;
        std::string bytes;
    };
    // A count limits how many bytes are read from the start, and -1 means the whole file. Zero
    // succeeds with no bytes, which differs from failure. The count of 2^50 must yield just the
    // ten bytes present, so it cannot serve as a buffer size unchecked.
    const Case cases[] = {{4, "0123"},
                          {10, "0123456789"},
                          {32, "0123456789"},
                          {-1, "0123456789"},
                          {0, ""},
                          {int64_t{1} << 50, "0123456789"}};
    for (const auto& c : cases) {
        const auto bytes = ReadFileBytes(path, c.count);
        ASSERT_TRUE(bytes.has_value()) << c.count;
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.bytes) << c.count;
    }
    EXPECT_FALSE(ReadFileBytes(Wide(folder / "missing"), -1).has_value());
    EXPECT_FALSE(ReadFileBytes(Wide(folder.Path().string()), -1).has_value());
    EXPECT_EQ(GetFileSizeByPath(path), 10u);
    // Here a missing file gives 0, the same as an empty one; callers who must tell them apart need
    // a result that can be absent, as ReadFileSizeByPath returns.
    EXPECT_EQ(GetFileSizeByPath(Wide(folder / "missing")), 0u);
}

TEST(FileContent, Md5OfTheWholeFile) {
    ScratchFolder folder;
    struct Case {
        std::string content, hex;
    };
    // The last two contents are 65536 and 70000 bytes, so one ends exactly on a 64 KiB boundary
    // and the other runs 4464 bytes past it.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string(64 * 1024, 'a'), "2d61aa54b58c2e94403fb092c3dbc027"},
        {std::string(70000, 'a'), "0b21388e04a856f824a29c58d71c8d40"},
    };
    for (const auto& c : cases) {
        const std::u16string path = Wide(folder.Write("file", c.content));
        uint8_t digest[16] = {};
        ASSERT_TRUE(ComputeFileMd5(path, digest));
        std::string hex;
        for (const uint8_t byte : digest) {
            static const char kDigits[] = "0123456789abcdef";
            // The high half comes first: byte 0xd4 gives 13 and then 4, written "d4".
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 15];
        }
        EXPECT_EQ(hex, c.hex) << c.content.size();
    }
    uint8_t digest[16] = {};
    EXPECT_FALSE(ComputeFileMd5(Wide(folder / "missing"), digest));
}

// A system that allows only FIPS implementations has no MD5, so the digest cannot start.
TEST(FileContent, Md5ThatCannotStartIsAFailureNotAZeroDigest) {
    ScratchFolder folder;
    const std::u16string path = Wide(folder.Write("file", "abc"));
    ASSERT_EQ(EVP_default_properties_enable_fips(nullptr, 1), 1);
    uint8_t digest[16];
    const bool computed = ComputeFileMd5(path, digest);
    // The switch affects the whole process, so it is turned off before any expectation is checked.
    // The last call then shows that the same file hashes normally again.
    EVP_default_properties_enable_fips(nullptr, 0);
    EXPECT_FALSE(computed);
    EXPECT_TRUE(ComputeFileMd5(path, digest));
}

TEST(FileContent, AppendsAndCutsTheEnd) {
    ScratchFolder folder;
    const std::string native = folder.Write("file", "abcdef");
    const std::u16string path = Wide(native);
    EXPECT_TRUE(AppendNulByte(path));
    // The explicit length 7 keeps the final NUL, which a string built from the bare literal would
    // drop.
    EXPECT_EQ(ReadWholeFile(native), std::string("abcdef\0", 7));
    // Removes 3 of the 7 bytes, leaving 4. The next call asks for 5 of those 4 and must fail
    // without touching the file.
    EXPECT_TRUE(TruncateFileTail(path, 3));
    EXPECT_EQ(ReadWholeFile(native), "abcd");
    EXPECT_FALSE(TruncateFileTail(path, 5));
    EXPECT_EQ(ReadWholeFile(native), "abcd");
    EXPECT_TRUE(TruncateFileAt(path, 2));
    EXPECT_EQ(ReadWholeFile(native), "ab");
    // A position past the end grows the file from 2 to 4 bytes, filled with zeros.
    EXPECT_TRUE(TruncateFileAt(path, 4));
    EXPECT_EQ(ReadWholeFile(native), std::string("ab\0\0", 4));
    const std::u16string missing = Wide(folder / "missing");
    EXPECT_FALSE(AppendNulByte(missing));
    EXPECT_FALSE(TruncateFileTail(missing, 0));
    EXPECT_FALSE(TruncateFileAt(missing, 0));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST(FileHandles, SeekBeyondFourGigabytesOnASparseFile) {
    ScratchFolder folder;
    const std::string path = folder.Write("large", "");
    File file = File::Open(path, {FileAccess::ReadWrite, FileDisposition::MustExist});
    ASSERT_TRUE(file.IsOpen());
    // The offset is 4294979641; cut to 32 bits it would become 12345, which the position and size
    // checks would reveal. Only one byte is written, so the file stays small on disk where sparse
    // files are supported.
    const uint64_t offset = (uint64_t{1} << 32) + 12345;
    ASSERT_TRUE(SeekFileHandle(file, offset));
    EXPECT_EQ(GetFileHandlePosition(file), static_cast<int64_t>(offset));
    ASSERT_EQ(file.Write("z", 1), 1);
    EXPECT_EQ(GetFileHandleSize(file), offset + 1);
    // The largest unsigned value does not fit a signed file offset, so the seek must be refused.
    EXPECT_FALSE(SeekFileHandle(file, ~uint64_t{0}));
    File closed;
    EXPECT_EQ(GetFileHandleSize(closed), 0u);
}

TEST(FileTimes, ModifiedTimeRoundTripsInUtc) {
    ScratchFolder folder;
    const std::u16string path = Wide(folder.Write("file", "x"));
    // The fields run year, month, day of week, day, hour, minute, second, millisecond: Thursday 29
    // February 2024, 13:45:30.250. The weekday must be worked out on reading, as a file time does
    // not hold it.
    const SystemTime time{2024, 2, 4, 29, 13, 45, 30, 250};
    ASSERT_TRUE(SetFileModifiedTime(path, time));
    SystemTime read;
    ASSERT_TRUE(GetFileModifiedTime(path, read));
    EXPECT_EQ(read, time);
    struct stat status {};
    ASSERT_EQ(::stat(WideToUtf8(path).c_str(), &status), 0);
    // Compares with the stored seconds directly. A helper pair that wrongly used local time both
    // ways could still pass the round trip above.
    EXPECT_EQ(status.st_mtim.tv_sec, 1709214330);

    // 30 February does not exist and must be refused, not rolled over into March.
    EXPECT_FALSE(SetFileModifiedTime(path, SystemTime{2024, 2, 0, 30, 0, 0, 0, 0}));
    EXPECT_FALSE(SetFileModifiedTime(Wide(folder / "missing"), time));
    EXPECT_FALSE(GetFileModifiedTime(Wide(folder / "missing"), read));
}

TEST(FileAttributes, ClearingReadOnlyMakesTheFileWritable) {
    ScratchFolder folder;
    const std::string native = folder.Write("file", "x");
    const std::u16string path = Wide(native);
    ASSERT_EQ(::chmod(native.c_str(), 0444), 0);
    uint32_t attributes = 0;
    ASSERT_TRUE(QueryFileAttributes(path, attributes));
    EXPECT_EQ(attributes, kFileAttributeReadOnly);
    // Clearing an attribute that is not set succeeds and leaves the others alone.
    EXPECT_TRUE(ClearFileAttributes(path, kFileAttributeHidden));
    ASSERT_TRUE(QueryFileAttributes(path, attributes));
    EXPECT_EQ(attributes, kFileAttributeReadOnly);
    EXPECT_TRUE(ClearFileAttributes(path, kFileAttributeReadOnly));
    ASSERT_TRUE(QueryFileAttributes(path, attributes));
    // With no other attribute left, the query reports the normal flag.
    EXPECT_EQ(attributes, kFileAttributeNormal);
    EXPECT_FALSE(QueryFileAttributes(Wide(folder / "missing"), attributes));
    EXPECT_FALSE(ClearFileAttributes(Wide(folder / "missing"), kFileAttributeReadOnly));
}

// Points TMPDIR at a scratch folder while a test runs, so generated names land there. The folder
// is a member, so it outlives TearDown, which restores the variable.
class TemporaryNames : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* previous = std::getenv("TMPDIR");
        // Copied because the later setenv may invalidate the pointer. An unset variable is kept as
        // an empty string, which TearDown turns back into an unset one.
        previous_ = previous != nullptr ? previous : "";
        ::setenv("TMPDIR", folder_.Path().c_str(), 1);
    }
    void TearDown() override {
        if (previous_.empty()) {
            ::unsetenv("TMPDIR");
        } else {
            ::setenv("TMPDIR", previous_.c_str(), 1);
        }
    }

    ScratchFolder folder_;
    std::string previous_;
};

TEST_F(TemporaryNames, AreFreshInTheTemporaryFolderAndCreateNothing) {
    const std::u16string first = MakeUniqueTempFileName(u"ftlong");
    const std::u16string folder = Wide(folder_.Path().string() + "/");
    // Only the first three characters of the prefix are used, so "ftlong" gives "ftl".
    ASSERT_TRUE(first.starts_with(folder + u"ftl"));
    EXPECT_TRUE(first.ends_with(u".TMP"));
    EXPECT_FALSE(PathExists(first));
    // A name already taken is passed over.
    const std::u16string hex = first.substr(folder.size() + 3, first.size() - folder.size() - 7);
    // The 7 characters left out above are the three of the prefix and the four of ".TMP", leaving
    // the hexadecimal number. For "ftl1A.TMP" the name taken next is "ftl1B.TMP".
    const uint32_t next = static_cast<uint32_t>(std::stoul(WideToUtf8(hex), nullptr, 16)) + 1;
    char taken[32];
    std::snprintf(taken, sizeof taken, "ftl%X.TMP", next);
    folder_.Write(taken, "");
    const std::u16string second = MakeUniqueTempFileName(u"ftl");
    EXPECT_NE(second, Wide(folder_ / taken));
    EXPECT_NE(second, first);
    EXPECT_FALSE(PathExists(second));
}

TEST_F(TemporaryNames, NeverRepeatAcrossThreads) {
    // Sized before the threads start, so their references stay valid; each thread fills its own
    // list and needs no lock.
    std::vector<std::vector<std::u16string>> names(4);
    std::vector<std::thread> threads;
    for (auto& list : names) {
        threads.emplace_back([&list] {
            for (int i = 0; i < 200; ++i) {
                list.push_back(MakeUniqueTempFileName(u"qnd"));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<std::u16string> distinct;
    for (const auto& list : names) {
        distinct.insert(list.begin(), list.end());
    }
    // Four threads with 200 names each. No name is ever created as a file, so a check for existing
    // files could not keep them apart; the generator itself must.
    EXPECT_EQ(distinct.size(), 800u);
}

TEST(SwapFiles, ExchangesTwoFilesOrChangesNothing) {
    ScratchFolder folder;
    const std::string first = folder.Write("first", "one");
    const std::string second = folder.Write("second", "two");
    const std::u16string firstBackslashed = Wide(folder.Path().string()) + u"\\first";
    ASSERT_TRUE(SwapFiles(firstBackslashed, Wide(second)));
    EXPECT_EQ(ReadWholeFile(first), "two");
    EXPECT_EQ(ReadWholeFile(second), "one");
    // A failed swap must leave the existing file's content in place and must not create the
    // missing one.
    EXPECT_FALSE(SwapFiles(Wide(first), Wide(folder / "missing")));
    EXPECT_EQ(ReadWholeFile(first), "two");
    EXPECT_FALSE(PathExists(Wide(folder / "missing")));
}

}  // namespace
}  // namespace qnd
