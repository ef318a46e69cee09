#include "framework/util/SpoolBuffer.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "framework/util/NativePath.h"
#include "platform/TextConversion.h"

namespace qnd {

namespace {

// Attach opens existing files with these and creates none. The write handle has read access too,
// because PeekTail reads the tail through it.
constexpr FileOptions kWriteOptions{FileAccess::ReadWrite, FileDisposition::MustExist, true};
constexpr FileOptions kReadOptions{FileAccess::Read, FileDisposition::MustExist, true};

}  // namespace

SpoolBuffer::~SpoolBuffer() {
    Reset();
}

bool SpoolBuffer::SetThreshold(uint64_t bytes) {
    if (mode_ == Mode::File || bytes < memory_.Length()) {
        return false;
    }
    threshold_ = bytes;
    return true;
}

uint64_t SpoolBuffer::GetSize() {
    if (mode_ == Mode::Memory) {
        return memory_.Length();
    }
    // Either handle gives the file's length. The waiting block comes on top: 70000 bytes in the
    // file and 500 in the block make 70500.
    File& handle = writeHandle_.IsOpen() ? writeHandle_ : readHandle_;
    return static_cast<uint64_t>(std::max<int64_t>(handle.Size(), 0)) + writeBlockLength_;
}

uint64_t SpoolBuffer::GetReadPosition() const {
    if (mode_ == Mode::File && readHandle_.IsOpen()) {
        // Blocks are read ahead of the caller: after 100 bytes taken from a first full block the
        // handle stands at 65536 with 65436 unread, which gives 100.
        return readHandle_.Position() - UnreadInBlock();
    }
    return readPosition_;
}

uint64_t SpoolBuffer::GetWritePosition() const {
    if (mode_ == Mode::File) {
        return writeHandle_.Position() + writeBlockLength_;
    }
    return readPosition_;
}

void SpoolBuffer::Skip(uint64_t count) {
    if (mode_ == Mode::File && readHandle_.IsOpen()) {
        // The target has to be worked out before the block is dropped, since the position depends
        // on its unread bytes.
        const uint64_t target = GetReadPosition() + count;
        DropReadBlock();
        readHandle_.Seek(target);
    } else if (mode_ == Mode::File) {
        // No handle yet: the position is only noted, and OpenReadHandle seeks to it at the first
        // read.
        readPosition_ += count;
    } else {
        readPosition_ = std::min<uint64_t>(readPosition_ + count, memory_.Length());
    }
}

// Close comes before the unlink, so that the handles are gone by then. It also clears the ready
// flag, which is therefore set again at the end.
void SpoolBuffer::Reset() {
    memory_.Clear(true);
    if (mode_ == Mode::File) {
        Close();
        DeleteOwnFile();
    }
    readPosition_ = 0;
    mode_ = Mode::Memory;
    ready_ = true;
}

void SpoolBuffer::DeleteOwnFile() {
    if (deleteOnClose_ && !path_.empty() && ::unlink(ToNativePath(path_).c_str()) != 0) {
        lastError_ = kDeleteFailed;
    }
}

bool SpoolBuffer::Reserve(size_t bytes, size_t growthStep) {
    if (bytes > threshold_) {
        return SpillToFile(true);
    }
    return mode_ == Mode::File || memory_.Reserve(bytes, growthStep);
}

bool SpoolBuffer::SpillToFile(bool deleteOnClose) {
    if (mode_ == Mode::File) {
        deleteOnClose_ = deleteOnClose;
        return true;
    }
    std::string nativePath;
    File file = CreateTemporaryFile(kTemporaryPrefix, nativePath);
    if (!file.IsOpen()) {
        return false;
    }
    // The path must be set before the move, because MoveMemoryInto reopens or deletes the file by
    // it.
    path_ = Utf8ToWide(nativePath);
    deleteOnClose_ = deleteOnClose;
    return MoveMemoryInto(std::move(file));
}

bool SpoolBuffer::OpenFile(const std::u16string& path, bool deleteOnClose) {
    if (mode_ == Mode::File) {
        return true;
    }
    File file =
        File::Open(ToNativePath(path), {FileAccess::ReadWrite, FileDisposition::CreateAlways,
                                        /*sequentialScan=*/true});
    if (!file.IsOpen()) {
        return false;
    }
    path_ = path;
    deleteOnClose_ = deleteOnClose;
    return MoveMemoryInto(std::move(file));
}

// The body so far goes into the new file; on failure the file is given up and the body stays
// in memory, so nothing is lost.
bool SpoolBuffer::MoveMemoryInto(File writeHandle) {
    if (!writeHandle.WriteAll(memory_.Data(), memory_.Length())) {
        writeHandle.Close();
        DeleteOwnFile();
        return false;
    }
    writeHandle_ = std::move(writeHandle);
    mode_ = Mode::File;
    memory_.Clear(true);
    // With nothing read yet the read handle waits for the first Read; otherwise it is opened now,
    // at the position reached in memory.
    if (readPosition_ != 0 && !OpenReadHandle()) {
        ready_ = false;
        return false;
    }
    ready_ = true;
    return true;
}

bool SpoolBuffer::OpenReadHandle() {
    DropReadBlock();
    readHandle_ = File::Open(ToNativePath(path_), kReadOptions);
    readHandle_.Seek(readPosition_);
    return readHandle_.IsOpen();
}

bool SpoolBuffer::Attach(const std::u16string& path, AttachMode mode, bool deleteOnClose) {
    Close();
    if (mode_ == Mode::File && path != path_) {
        DeleteOwnFile();  // a spilled body is not left behind on disk
    }
    memory_.Clear(true);
    path_ = path;
    mode_ = Mode::File;
    deleteOnClose_ = deleteOnClose;
    bool opened = true;
    if (mode == AttachMode::Append || mode == AttachMode::ReadAndAppend) {
        writeHandle_ = File::Open(ToNativePath(path_), kWriteOptions);
        int64_t size = writeHandle_.Size();
        writeHandle_.Seek(static_cast<uint64_t>(std::max<int64_t>(size, 0)));
        opened = writeHandle_.IsOpen();
    }
    if (mode == AttachMode::Read || mode == AttachMode::ReadAndAppend) {
        opened = OpenReadHandle() && opened;
    }
    ready_ = opened;
    return opened;
}

size_t SpoolBuffer::Write(const void* bytes, size_t count) {
    if (!ready_) {
        lastError_ = kNotReady;
        return 0;
    }
    lastError_ = 0;
    // The body may fill the threshold exactly: at the default of 102400, 400 bytes after 102000
    // stay in memory, and one byte more moves the body to a file.
    if (mode_ == Mode::Memory && memory_.Length() + count <= threshold_) {
        if (!memory_.Append(bytes, count)) {
            lastError_ = kWriteFailed;
            return 0;
        }
        return count;
    }
    if (mode_ == Mode::Memory && !SpillToFile(true)) {
        lastError_ = kWriteFailed;
        return 0;
    }
    return WriteToFile(bytes, count);
}

size_t SpoolBuffer::WriteToFile(const void* bytes, size_t count) {
    // After this the piece fits behind what is waiting, or the block is empty. With 60000 waiting,
    // 5000 bytes still fit into 65536, while 6000 force a flush.
    if (writeBlockLength_ + count > kFileBlockBytes && !FlushWriteBlock()) {
        return 0;
    }
    // A piece of a whole block or more goes straight to the file, which keeps the order because
    // the block is empty here.
    if (count >= kFileBlockBytes) {
        const int64_t written = writeHandle_.Write(bytes, count);
        if (written < 0 || static_cast<size_t>(written) != count) {
            lastError_ = kWriteFailed;
        }
        return static_cast<size_t>(std::max<int64_t>(written, 0));
    }
    // The flush above passes when nothing is waiting, so a body attached only for reading is
    // refused here instead of filling a block that has no file.
    if (!writeHandle_.IsOpen()) {
        lastError_ = kWriteFailed;
        return 0;
    }
    if (!writeBlock_) {
        writeBlock_ = std::make_unique_for_overwrite<uint8_t[]>(kFileBlockBytes);
    }
    std::memcpy(writeBlock_.get() + writeBlockLength_, bytes, count);
    writeBlockLength_ += count;
    return count;
}

// A block that did not go out whole stays, to be written at the same place by the next try, so
// every later write or read that needs it fails rather than losing it.
bool SpoolBuffer::FlushWriteBlock() {
    if (writeBlockLength_ == 0) {
        return true;
    }
    const uint64_t start = writeHandle_.Position();
    if (!writeHandle_.WriteAll(writeBlock_.get(), writeBlockLength_)) {
        writeHandle_.Seek(start);
        lastError_ = kWriteFailed;
        return false;
    }
    writeBlockLength_ = 0;
    return true;
}

size_t SpoolBuffer::Read(void* target, size_t count) {
    if (!ready_) {
        lastError_ = kNotReady;
        return 0;
    }
    if (target == nullptr) {
        lastError_ = kNoTarget;
        return 0;
    }
    lastError_ = 0;
    if (mode_ == Mode::File) {
        if (!readHandle_.IsOpen() && !OpenReadHandle()) {
            return 0;
        }
        return ReadFromFile(static_cast<uint8_t*>(target), count);
    }
    size_t copied = std::min<uint64_t>(count, memory_.Length() - readPosition_);
    if (copied > 0) {
        std::copy_n(memory_.Data() + readPosition_, copied, static_cast<uint8_t*>(target));
    }
    readPosition_ += copied;
    return copied;
}

// Returns less than count at the end of the body, and also when a block cannot be read or the
// write block cannot be flushed.
size_t SpoolBuffer::ReadFromFile(uint8_t* target, size_t count) {
    size_t copied = 0;
    while (copied < count && (UnreadInBlock() > 0 || FillReadBlock())) {
        const size_t part = std::min(count - copied, UnreadInBlock());
        std::memcpy(target + copied, readBlock_.get() + readBlockNext_, part);
        readBlockNext_ += part;
        copied += part;
    }
    return copied;
}

// With 200000 bytes in the file and more waiting, a block read at 65536 ends at 131072 and needs
// no flush; one at 196608 would pass the file's end, so the flush comes first.
bool SpoolBuffer::FillReadBlock() {
    // The bytes still in the write block follow the file's; a block read reaching them needs
    // them in the file first.
    if (writeBlockLength_ != 0 &&
        readHandle_.Position() + kFileBlockBytes > writeHandle_.Position() && !FlushWriteBlock()) {
        return false;
    }
    if (!readBlock_) {
        readBlock_ = std::make_unique_for_overwrite<uint8_t[]>(kFileBlockBytes);
    }
    readBlockNext_ = 0;
    readBlockLength_ = static_cast<size_t>(
        std::max<int64_t>(readHandle_.Read(readBlock_.get(), kFileBlockBytes), 0));
    return readBlockLength_ > 0;
}

void SpoolBuffer::DropReadBlock() {
    readBlockLength_ = 0;
    readBlockNext_ = 0;
}

bool SpoolBuffer::PeekTail(void* target, size_t count) {
    if (mode_ == Mode::Memory) {
        if (memory_.Length() < count) {
            return false;
        }
        std::copy_n(memory_.Data() + memory_.Length() - count, count,
                    static_cast<uint8_t*>(target));
        return true;
    }
    // The tail may still be in the write block; once that is flushed, the write handle's position
    // is the end of the body.
    if (!FlushWriteBlock()) {
        return false;
    }
    uint64_t end = writeHandle_.Position();
    if (!writeHandle_.IsOpen() || end < count) {
        return false;
    }
    // The handle goes back to the end whether or not the read worked, or the next write would
    // overwrite the tail.
    writeHandle_.Seek(end - count);
    bool read = writeHandle_.ReadAll(target, count);
    writeHandle_.Seek(end);
    return read;
}

void SpoolBuffer::Close() {
    CloseWriteHandle();
    CloseReadHandle();
    ready_ = false;
}

void SpoolBuffer::CloseWriteHandle() {
    if (writeHandle_.IsOpen()) {
        FlushWriteBlock();
    }
    writeHandle_.Close();
    writeBlock_.reset();
    writeBlockLength_ = 0;
}

void SpoolBuffer::CloseReadHandle() {
    readHandle_.Close();
    readBlock_.reset();
    DropReadBlock();
}

bool SpoolBuffer::SaveAs(const std::u16string& path) {
    if (mode_ == Mode::Memory) {
        if (!OpenFile(path, false)) {
            lastError_ = kSaveFailed;
            return false;
        }
        Close();
        return true;
    }
    if (ready_) {
        Close();
    }
    namespace fs = std::filesystem;
    const fs::path from = ToNativePath(path_);
    const fs::path to = ToNativePath(path);
    std::error_code error;
    if (deleteOnClose_) {
        // The buffer's own file is moved, not copied. A rename cannot cross file systems, so there
        // the file is copied and the original removed.
        fs::rename(from, to, error);
        if (error == std::errc::cross_device_link &&
            fs::copy_file(from, to, fs::copy_options::overwrite_existing, error)) {
            std::error_code ignored;
            fs::remove(from, ignored);
        }
    } else {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    }
    if (error) {
        lastError_ = kSaveFailed;
        return false;
    }
    // The saved file must outlive the buffer, so it stops being the buffer's own, and path_
    // follows it to the new name.
    if (deleteOnClose_) {
        path_ = path;
    }
    deleteOnClose_ = false;
    return true;
}

}  // namespace qnd
