#include "framework/util/MappedFileBuffer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "framework/util/SystemError.h"
#include "platform/TextConversion.h"
#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

// Copies by size, because mapped bytes have no terminating zero.
std::string Viewed(const MappedFileBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}

TEST(MappedFileBuffer, MapsTheAskedRangeOfAnOpenFile) {
    ScratchFolder folder;
    std::string content(10000, 'x');
    content.replace(5000, 5, "hello");
    const std::string path = folder.Write("body", content);
    File file = File::Open(path, {});
    ASSERT_TRUE(file.IsOpen());
    struct Case {
        uint64_t length, offset;
        std::string expected;
    };
    // A length of 0 asks for all bytes from the offset to the end. Offset 5000 is not a multiple
    // of the usual 4096-byte page, so Data() must point at the asked byte and not at the start of
    // a page.
    const Case cases[] = {{0, 0, content}, {5, 5000, "hello"}, {3, 9997, "xxx"}};
    for (const auto& c : cases) {
        MappedFileBuffer buffer(file, c.length, c.offset);
        EXPECT_EQ(Viewed(buffer), c.expected);
    }
    MappedFileBuffer owning(Utf8ToWide(path), 5, 5000);
    EXPECT_EQ(Viewed(owning), "hello");
}

TEST(MappedFileBuffer, FailuresRaiseSystemErrorWithTheErrorCode) {
    ScratchFolder folder;
    const std::string path = folder.Write("short", "abc");
    File file = File::Open(path, {});
    struct Case {
        const File* file;
        uint64_t length, offset;
        uint32_t code;
    };
    File invalid;
    // An unopened File gives EBADF. Asking 4 bytes of a 3-byte file gives EINVAL, and so does
    // offset 3, where nothing is left to map.
    const Case cases[] = {{&invalid, 0, 0, EBADF}, {&file, 4, 0, EINVAL}, {&file, 0, 3, EINVAL}};
    for (const auto& c : cases) {
        try {
            MappedFileBuffer buffer(*c.file, c.length, c.offset);
            ADD_FAILURE() << "mapped " << c.length << "@" << c.offset;
        } catch (const SystemError& error) {
            EXPECT_STREQ(error.what(), "system error");
            EXPECT_EQ(error.Code(), c.code);
        }
    }
    EXPECT_THROW(MappedFileBuffer(Utf8ToWide(folder / "none"), 0, 0), SystemError);
}

TEST(MappedFileBuffer, CountsReferencesWithoutDeletingItself) {
    ScratchFolder folder;
    // The buffer lives on the stack and its count starts at 0. Reaching 0 again through Release
    // must therefore leave the object and its mapping intact, which the last check reads.
    MappedFileBuffer buffer(Utf8ToWide(folder.Write("f", "data")), 0, 0);
    EXPECT_FALSE(buffer.IsShared());
    EXPECT_EQ(buffer.AddRef(), 1);
    EXPECT_FALSE(buffer.IsShared());
    EXPECT_EQ(buffer.AddRef(), 2);
    EXPECT_TRUE(buffer.IsShared());
    EXPECT_EQ(buffer.Release(), 1);
    EXPECT_EQ(buffer.Release(), 0);
    EXPECT_EQ(Viewed(buffer), "data");
}

}  // namespace
}  // namespace qnd
