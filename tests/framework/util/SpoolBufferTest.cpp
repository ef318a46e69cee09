/*
 * Runs SpoolBuffer through both of its modes: bytes kept in memory up to a threshold, and bytes
 * moved to a temporary file beyond it. The fixture points TMPDIR at a scratch folder, so a spill
 * shows as a file there and its deletion can be checked. A parameterized suite mixes write and
 * read sizes to catch bytes lost between the write block and the file. A further fixture lowers
 * the process's file size limit to make block writes fail. Many tests check the return value
 * together with LastError, since a count of 0 alone doesn't tell the end of the body from a
 * failure.
 */
#include "framework/util/SpoolBuffer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/TextConversion.h"
#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

namespace fs = std::filesystem;

// The environment is shared by the whole process, so each test swaps TMPDIR in SetUp and puts it
// back in TearDown. The buffer must be created after SetUp has run to spill into temp_.
class SpoolBufferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // getenv gives null for an unset variable. The value is copied at once, because the setenv
        // below may invalidate the pointer.
        if (const char* previous = std::getenv("TMPDIR")) {
            previousTmpdir_ = previous;
        }
        ::setenv("TMPDIR", temp_.Path().c_str(), 1);
    }

    // Other tests in the same process must not inherit a folder this fixture deletes.
    void TearDown() override {
        // A variable that was unset before is removed again; setting it to an empty text would be
        // a different state.
        if (previousTmpdir_) {
            ::setenv("TMPDIR", previousTmpdir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    // Counts by walking from the first entry to the default-constructed iterator, which marks the
    // end of a directory.
    size_t FilesInTemp() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(temp_.Path()), {}));
    }

    // Reads from the current position to the end. The chunk must not exceed the 64 bytes of the
    // local array. The loop ends at the first 0, so a failed read looks like a short body here and
    // only LastError tells them apart.
    std::string ReadAll(SpoolBuffer& buffer, size_t chunk = 7) {
        std::string result;
        char part[64];
        for (size_t got; (got = buffer.Read(part, chunk)) > 0;) {
            result.append(part, got);
        }
        return result;
    }

    ScratchFolder temp_;
    std::optional<std::string> previousTmpdir_;
};

// Repeats the alphabet, so Pattern(28) ends in "zab". A lost or doubled stretch shifts the letters
// after it, unless its length is a multiple of 26.
std::string Pattern(size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        bytes += static_cast<char>('a' + i % 26);
    }
    return bytes;
}

TEST_F(SpoolBufferTest, StaysInMemoryUpToTheThresholdThenSpillsToAPrivateTemporaryFile) {
    SpoolBuffer buffer;
    ASSERT_TRUE(buffer.SetThreshold(100));
    const std::string body = Pattern(101);
    // 60 + 40 bytes reach the threshold of 100 exactly, which still counts as memory; only byte
    // 101 causes the spill.
    EXPECT_EQ(buffer.Write(body.data(), 60), 60u);
    EXPECT_EQ(buffer.Write(body.data() + 60, 40), 40u);
    EXPECT_EQ(buffer.GetMode(), SpoolBuffer::Mode::Memory);
    EXPECT_EQ(FilesInTemp(), 0u);

    EXPECT_EQ(buffer.Write(body.data() + 100, 1), 1u);
    ASSERT_EQ(buffer.GetMode(), SpoolBuffer::Mode::File);
    EXPECT_EQ(buffer.LastError(), 0u);
    // Kept as a copy, because the file's name is still needed after the Reset.
    const fs::path file = WideToUtf8(buffer.Path());
    EXPECT_EQ(file.parent_path(), temp_.Path());
    EXPECT_EQ(file.filename().string().substr(0, 3), "hvf");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask strips the file type bits. What remains must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(buffer.GetSize(), 101u);
    // The spill moves the body out of memory, while GetSize goes on counting all 101 bytes.
    EXPECT_EQ(buffer.Memory().Length(), 0u);
    EXPECT_EQ(ReadAll(buffer), body);

    buffer.Reset();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(buffer.GetMode(), SpoolBuffer::Mode::Memory);
    EXPECT_TRUE(buffer.IsReady());
}

TEST_F(SpoolBufferTest, ReadingContinuesAfterASpillWhereItStoppedInMemory) {
    SpoolBuffer buffer;
    buffer.SetThreshold(100);
    const std::string body = Pattern(150);
    buffer.Write(body.data(), 80);
    char first[30];
    ASSERT_EQ(buffer.Read(first, 30), 30u);
    // 80 + 70 bytes pass the threshold with 30 already read. The read position has to carry over
    // to the file, leaving the last 120 bytes to read.
    buffer.Write(body.data() + 80, 70);
    ASSERT_EQ(buffer.GetMode(), SpoolBuffer::Mode::File);
    EXPECT_EQ(buffer.GetReadPosition(), 30u);
    EXPECT_EQ(ReadAll(buffer), body.substr(30));
}

TEST_F(SpoolBufferTest, ThresholdIsRefusedBelowTheBytesHeldAndAfterASpill) {
    SpoolBuffer buffer;
    buffer.Write("0123456789", 10);
    // With 10 bytes held, 9 is refused and the old threshold stays, while 10 is accepted because a
    // full buffer is still within its limit.
    EXPECT_FALSE(buffer.SetThreshold(9));
    EXPECT_EQ(buffer.Threshold(), SpoolBuffer::kDefaultThreshold);
    EXPECT_TRUE(buffer.SetThreshold(10));
    buffer.Write("x", 1);
    ASSERT_EQ(buffer.GetMode(), SpoolBuffer::Mode::File);
    // Once the body is in a file the threshold is fixed; even a larger value is refused.
    EXPECT_FALSE(buffer.SetThreshold(1000));
    EXPECT_EQ(buffer.Threshold(), 10u);
}

TEST_F(SpoolBufferTest, ReadWithoutTargetAndUseAfterCloseFailWithTheirCodes) {
    SpoolBuffer buffer;
    buffer.Write("abc", 3);
    EXPECT_EQ(buffer.Read(nullptr, 3), 0u);
    EXPECT_EQ(buffer.LastError(), SpoolBuffer::kNoTarget);
    buffer.Close();
    char target[3];
    // Close leaves the buffer unusable until a Reset makes it ready again.
    EXPECT_EQ(buffer.Write("abc", 3), 0u);
    EXPECT_EQ(buffer.LastError(), SpoolBuffer::kNotReady);
    buffer.Reset();
    // Nothing was written since the Reset, so this 0 means the end of the body and carries no
    // error code.
    EXPECT_EQ(buffer.Read(target, 3), 0u);
    EXPECT_EQ(buffer.LastError(), 0u);
    // Repeats the check after a spill, so that a closed buffer gives the same code from there.
    buffer.SpillToFile(true);
    buffer.Close();
    EXPECT_EQ(buffer.Read(target, 3), 0u);
    EXPECT_EQ(buffer.LastError(), SpoolBuffer::kNotReady);
}

TEST_F(SpoolBufferTest, AttachedFileWithoutDeleteOnCloseSurvivesTheReset) {
    ScratchFolder folder;
    const std::string path = folder.Write("mail.eml", "head");
    {
        SpoolBuffer buffer;
        // Writes go behind the 4 bytes already in the file, giving a size of 4 + 5 = 9. The last
        // argument decides whether the buffer deletes the file; false leaves it to the caller.
        ASSERT_TRUE(buffer.Attach(Utf8ToWide(path), SpoolBuffer::AttachMode::ReadAndAppend, false));
        EXPECT_EQ(buffer.Write("-tail", 5), 5u);
        EXPECT_EQ(buffer.GetSize(), 9u);
        char tail[4];
        // PeekTail leaves the read position alone: ReadAll below still starts at "head". A count
        // above the size, such as 10 of 9 bytes, is refused.
        ASSERT_TRUE(buffer.PeekTail(tail, 4));
        EXPECT_EQ(std::string(tail, 4), "tail");
        EXPECT_FALSE(buffer.PeekTail(tail, 10));
        EXPECT_EQ(ReadAll(buffer), "head-tail");
        buffer.Reset();
    }
    // Read after both the Reset and the destructor have run, so neither may have removed the file.
    EXPECT_EQ(ReadWholeFile(path), "head-tail");

    SpoolBuffer missing;
    EXPECT_FALSE(missing.Attach(Utf8ToWide(folder / "none"), SpoolBuffer::AttachMode::Read, false));
    EXPECT_FALSE(missing.IsReady());
}

TEST_F(SpoolBufferTest, AttachDeletesTheFileTheBufferSpilledInto) {
    ScratchFolder folder;
    const std::string path = folder.Write("mail.eml", "attached");
    SpoolBuffer buffer;
    buffer.SetThreshold(1);
    buffer.Write("spilled", 7);
    ASSERT_EQ(buffer.GetMode(), SpoolBuffer::Mode::File);
    const std::u16string spilled = buffer.Path();

    // Attaching ends the buffer's hold on its spilled file, which must go now, as its name is
    // replaced by the attached one.
    ASSERT_TRUE(buffer.Attach(Utf8ToWide(path), SpoolBuffer::AttachMode::Read, false));
    EXPECT_FALSE(fs::exists(WideToUtf8(spilled)));
    EXPECT_EQ(ReadAll(buffer), "attached");

    // Attached again under its own name, the buffer's file is kept.
    SpoolBuffer again;
    again.SetThreshold(1);
    again.Write("own", 3);
    ASSERT_TRUE(again.Attach(again.Path(), SpoolBuffer::AttachMode::Read, true));
    EXPECT_EQ(ReadAll(again), "own");
}

TEST_F(SpoolBufferTest, SkipAndPositionsInBothModes) {
    SpoolBuffer buffer;
    buffer.SetThreshold(10);
    buffer.Write("0123456789", 10);
    buffer.Skip(4);
    EXPECT_EQ(buffer.GetReadPosition(), 4u);
    // Only 6 bytes are left, so the skip stops at the end of the body and doesn't run past it.
    buffer.Skip(100);
    EXPECT_EQ(buffer.GetReadPosition(), 10u);
    buffer.Reset();
    // No new SetThreshold follows the Reset, yet these 12 bytes must land in a file.
    buffer.Write("0123456789AB", 12);
    ASSERT_EQ(buffer.GetMode(), SpoolBuffer::Mode::File);
    EXPECT_EQ(buffer.GetWritePosition(), 12u);
    char first;
    // One byte read and 5 skipped give position 6, so a skip in file mode has to count from what
    // the caller has consumed.
    buffer.Read(&first, 1);
    buffer.Skip(5);
    EXPECT_EQ(buffer.GetReadPosition(), 6u);
    EXPECT_EQ(ReadAll(buffer), "6789AB");
}

TEST_F(SpoolBufferTest, SaveAsMovesTheOwnFileOrWritesTheMemoryBody) {
    ScratchFolder folder;
    // The old content is longer than either body saved over it, so a save that didn't truncate or
    // replace the file would leave a visible remainder.
    const std::string target = folder.Write("saved.bin", "a much longer old content");

    SpoolBuffer memory;
    memory.Write("short", 5);
    ASSERT_TRUE(memory.SaveAs(Utf8ToWide(target)));
    EXPECT_EQ(ReadWholeFile(target), "short");
    memory.Reset();
    EXPECT_TRUE(fs::exists(target));

    SpoolBuffer spilled;
    spilled.SetThreshold(2);
    spilled.Write("spooled", 7);
    const std::string own = WideToUtf8(spilled.Path());
    // In file mode the save is a move: the buffer's own file is gone afterwards, and the Reset
    // below must not delete it under its new name.
    ASSERT_TRUE(spilled.SaveAs(Utf8ToWide(target)));
    EXPECT_FALSE(fs::exists(own));
    EXPECT_EQ(ReadWholeFile(target), "spooled");
    spilled.Reset();
    EXPECT_TRUE(fs::exists(target));

    SpoolBuffer failing;
    failing.SetThreshold(2);
    failing.Write("spooled", 7);
    EXPECT_FALSE(failing.SaveAs(Utf8ToWide(folder / "no/such/folder/x")));
    EXPECT_EQ(failing.LastError(), SpoolBuffer::kSaveFailed);
}

// TMPDIR names a folder that doesn't exist, so no temporary file can be created. TearDown still
// restores the variable, since the value saved in SetUp is untouched.
TEST_F(SpoolBufferTest, FailedSpillKeepsTheBodyInMemory) {
    ::setenv("TMPDIR", (temp_ / "missing").c_str(), 1);
    SpoolBuffer buffer;
    buffer.SetThreshold(4);
    buffer.Write("abcd", 4);
    // The fifth byte calls for a spill. When that fails, the write takes nothing, and the 4
    // earlier bytes stay readable.
    EXPECT_EQ(buffer.Write("e", 1), 0u);
    EXPECT_EQ(buffer.LastError(), SpoolBuffer::kWriteFailed);
    EXPECT_EQ(buffer.GetMode(), SpoolBuffer::Mode::Memory);
    EXPECT_EQ(ReadAll(buffer), "abcd");
}

TEST_F(SpoolBufferTest, DestructionDeletesTheOwnFile) {
    std::string file;
    {
        SpoolBuffer buffer;
        // Announcing a size above the threshold opens the file at once, before a byte is written.
        ASSERT_TRUE(buffer.Reserve(SpoolBuffer::kDefaultThreshold + 1, 512));
        ASSERT_EQ(buffer.GetMode(), SpoolBuffer::Mode::File);
        file = WideToUtf8(buffer.Path());
        EXPECT_TRUE(fs::exists(file));
    }
    EXPECT_FALSE(fs::exists(file));
}

// Sizes of one write and one read in the interleaved test.
struct PieceCase {
    size_t writePiece;
    size_t readPiece;
};

class SpoolBufferBlocks : public SpoolBufferTest,
                          public ::testing::WithParamInterface<PieceCase> {};

// Reads running behind the writes, as a body that flows while it arrives, see every byte in
// order, the ones still waiting in the write block too.
TEST_P(SpoolBufferBlocks, ReadsInterleavedWithWritesGetTheBodyInOrder) {
    const std::string body = Pattern(300000);
    SpoolBuffer buffer;
    buffer.SetThreshold(1000);
    std::string read;
    std::vector<char> part(GetParam().readPiece);
    for (size_t at = 0; at < body.size(); at += GetParam().writePiece) {
        // The last piece may be shorter: with pieces of 16384, 18 whole ones make 294912 and 5088
        // bytes remain.
        const size_t count = std::min(GetParam().writePiece, body.size() - at);
        ASSERT_EQ(buffer.Write(body.data() + at, count), count);
        EXPECT_EQ(buffer.GetSize(), at + count);
        if (buffer.GetMode() == SpoolBuffer::Mode::File) {
            EXPECT_EQ(buffer.GetWritePosition(), at + count);
        }
        // The reader stays within the first half of what was written, so each read can be filled
        // completely. With writes of 8192 and reads of 100000 the first read comes after 25
        // writes, when half of 204800 is enough.
        while (buffer.GetReadPosition() + part.size() <= (at + count) / 2) {
            const size_t got = buffer.Read(part.data(), part.size());
            ASSERT_EQ(got, part.size());
            read.append(part.data(), got);
        }
    }
    for (size_t got; (got = buffer.Read(part.data(), part.size())) > 0;) {
        read.append(part.data(), got);
    }
    EXPECT_EQ(read, body);
    EXPECT_EQ(buffer.GetReadPosition(), body.size());
}

// The generated names, such as Write1000Read7, hold only letters and digits, as GoogleTest
// requires. They must also differ between the cases.
INSTANTIATE_TEST_SUITE_P(PieceSizes, SpoolBufferBlocks,
                         ::testing::Values(PieceCase{1000, 7}, PieceCase{16384, 8192},
                                           PieceCase{70000, 8192}, PieceCase{8192, 100000}),
                         [](const auto& info) {
                             return "Write" + std::to_string(info.param.writePiece) + "Read" +
                                    std::to_string(info.param.readPiece);
                         });

// The file gets whole blocks however small the writes; closing the write handle puts the rest
// in, so a reader of the file by its name sees the whole body.
TEST_F(SpoolBufferTest, SmallWritesReachTheFileInBlocksAndWholeOnClosingTheWriteHandle) {
    const std::string body = Pattern(3 * SpoolBuffer::kFileBlockBytes);
    SpoolBuffer buffer;
    buffer.SetThreshold(10);
    buffer.Write(body.data(), 10);
    // Pieces that fill a block exactly.
    for (size_t at = 10; at < body.size(); at += 128) {
        buffer.Write(body.data() + at, std::min<size_t>(128, body.size() - at));
        const auto onDisk = fs::file_size(WideToUtf8(buffer.Path()));
        // The 10 bytes held in memory go to the file at the spill, and what follows arrives in
        // whole blocks. The file size less 10 is therefore a multiple of the block size after each
        // write.
        EXPECT_EQ((onDisk - 10) % SpoolBuffer::kFileBlockBytes, 0u) << onDisk;
    }
    // At this point two blocks are in the file and a third, 10 bytes short of full, is still
    // waiting. Reading stays possible after the write handle is closed.
    buffer.CloseWriteHandle();
    EXPECT_EQ(buffer.LastError(), 0u);
    EXPECT_EQ(ReadWholeFile(WideToUtf8(buffer.Path())), body);
    char tail[3];
    buffer.Skip(body.size() - 3);
    ASSERT_EQ(buffer.Read(tail, 3), 3u);
    EXPECT_EQ(std::string(tail, 3), body.substr(body.size() - 3));
}

// A file size limit stands in for a full disk.
class SpoolBufferFullDisk : public SpoolBufferTest {
  protected:
    // Call it before the first write of the test. The limit holds for the whole process, so the
    // old one is saved first for TearDown.
    void LimitFileSize(rlim_t bytes) {
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous_), 0);
        // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        // Only the soft limit changes; lowering the hard one could not be undone without
        // privileges.
        limit.rlim_cur = bytes;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        limited_ = true;
    }
    void TearDown() override {
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &previous_);
        }
        SpoolBufferTest::TearDown();
    }

  private:
    rlimit previous_{};
    bool limited_ = false;
};

TEST_F(SpoolBufferFullDisk, AWriteAfterABlockThatCouldNotBeWrittenFails) {
    LimitFileSize(100000);
    const std::string piece = Pattern(1000);
    SpoolBuffer buffer;
    buffer.SetThreshold(10);
    size_t accepted = 0;
    // The cap of 400000 ends the loop even if no write ever fails; the checks below then report
    // it.
    while (accepted < 400000 && buffer.Write(piece.data(), piece.size()) == piece.size()) {
        accepted += piece.size();
    }
    EXPECT_EQ(buffer.LastError(), SpoolBuffer::kWriteFailed);
    // Accepted bytes may exceed the limit by what fits in the block, because a write can succeed
    // before its bytes reach the file.
    EXPECT_LE(accepted, 100000 + SpoolBuffer::kFileBlockBytes);
    // Still failing: the block is kept, not dropped.
    EXPECT_EQ(buffer.Write(piece.data(), piece.size()), 0u);
    EXPECT_EQ(buffer.LastError(), SpoolBuffer::kWriteFailed);
}

TEST_F(SpoolBufferFullDisk, TheLastBlockFailingShowsOnClosingTheWriteHandleAndOnReading) {
    LimitFileSize(30000);
    const std::string body = Pattern(60000);
    SpoolBuffer buffer;
    buffer.SetThreshold(10);
    for (size_t at = 0; at < body.size(); at += 1000) {
        // All 60 writes succeed although the total is twice the limit: the failing bytes are still
        // in the write block.
        ASSERT_EQ(buffer.Write(body.data() + at, 1000), 1000u);
    }
    buffer.CloseWriteHandle();
    EXPECT_EQ(buffer.LastError(), SpoolBuffer::kWriteFailed);
    const std::string read = ReadAll(buffer, 64);
    // What can be read must be a true prefix of the body: shorter, but with no gap or foreign
    // bytes.
    EXPECT_LT(read.size(), body.size());
    EXPECT_EQ(read, body.substr(0, read.size()));
}

TEST_F(SpoolBufferFullDisk, AReadThatNeedsTheUnwrittenBlockFails) {
    LimitFileSize(30000);
    const std::string body = Pattern(60000);
    SpoolBuffer buffer;
    buffer.SetThreshold(10);
    for (size_t at = 0; at < body.size(); at += 1000) {
        ASSERT_EQ(buffer.Write(body.data() + at, 1000), 1000u);
    }
    char part[16];
    // Nothing has closed the write handle, so the read itself has to bring the waiting block to
    // the file. That failure is reported as a write error.
    EXPECT_EQ(buffer.Read(part, sizeof part), 0u);
    EXPECT_EQ(buffer.LastError(), SpoolBuffer::kWriteFailed);
}

}  // namespace
}  // namespace qnd
