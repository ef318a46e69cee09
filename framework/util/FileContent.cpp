/*
 * Reads, hashes, measures and resizes files given by path. Each call opens the file for itself,
 * with kReadOptions or through OpenForWriting, and both require that it exists, so nothing is
 * created here. ReadFileBytes and ComputeFileMd5 share ReadUpTo, which joins partial reads; the
 * functions that need the size take a negative one as failure.
 */
#include "framework/util/FileContent.h"

#include <algorithm>

#include "framework/util/Md5.h"
#include "framework/util/NativePath.h"
#include "platform/File.h"

namespace qnd {

namespace {

constexpr int64_t kChunkSize = 64 * 1024;
constexpr FileOptions kReadOptions{FileAccess::Read, FileDisposition::MustExist, true, false};

File OpenForWriting(std::u16string_view path, bool writeThrough) {
    return File::Open(ToNativePath(path),
                      {FileAccess::ReadWrite, FileDisposition::MustExist, false, writeThrough});
}

// Fills the target from the position on until it is full or the file ends; the bytes read, or
// -1 when a read fails.
int64_t ReadUpTo(File& file, uint8_t* target, size_t count) {
    // A read may deliver less than was asked for, so reading goes on until the target is full; 0
    // bytes mean the end of the file.
    size_t filled = 0;
    while (filled < count) {
        const int64_t done = file.Read(target + filled, count - filled);
        if (done < 0) {
            return -1;
        }
        if (done == 0) {
            break;
        }
        filled += static_cast<size_t>(done);
    }
    return static_cast<int64_t>(filled);
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(std::u16string_view path, int64_t count) {
    File file = File::Open(ToNativePath(path), kReadOptions);
    const int64_t size = file.Size();
    if (size < 0) {
        return std::nullopt;
    }
    // A negative count asks for the whole file, and a larger one is cut to the size: 100 from a
    // 40-byte file gives 40.
    std::vector<uint8_t> bytes(static_cast<size_t>(count < 0 ? size : std::min(count, size)));
    const int64_t filled = ReadUpTo(file, bytes.data(), bytes.size());
    if (filled < 0) {
        return std::nullopt;
    }
    // The file can shrink after its size was taken; this drops the zeros left at the end.
    bytes.resize(static_cast<size_t>(filled));
    return bytes;
}

bool ComputeFileMd5(std::u16string_view path, uint8_t (&digest)[16]) {
    File file = File::Open(ToNativePath(path), kReadOptions);
    if (!file.IsOpen()) {
        return false;
    }
    Md5Context context;
    Md5Init(context);
    std::vector<uint8_t> chunk(kChunkSize);
    // A full chunk means more may follow. A file of exactly 65536 bytes takes a second round that
    // reads 0 bytes and ends the loop.
    for (int64_t done = kChunkSize; done == kChunkSize;) {
        done = ReadUpTo(file, chunk.data(), chunk.size());
        if (done < 0) {
            return false;
        }
        Md5Update(context, chunk.data(), static_cast<uint32_t>(done));
    }
    return Md5Final(digest, context);
}

uint64_t GetFileSizeByPath(std::u16string_view path) {
    // An unreadable file and an empty one both give 0; ReadFileSizeByPath tells them apart.
    return ReadFileSizeByPath(path).value_or(0);
}

std::optional<uint64_t> ReadFileSizeByPath(std::u16string_view path) {
    File file = File::Open(ToNativePath(path), kReadOptions);
    const int64_t size = file.Size();
    if (size < 0) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(size);
}

bool AppendNulByte(std::u16string_view path) {
    File file = OpenForWriting(path, true);
    const int64_t size = file.Size();
    if (size < 0) {
        return false;
    }
    // The write goes to the current position, so that is moved to the end first.
    file.Seek(static_cast<uint64_t>(size));
    const uint8_t nul = 0;
    return file.Write(&nul, 1) == 1;
}

bool TruncateFileTail(std::u16string_view path, uint64_t count) {
    File file = OpenForWriting(path, false);
    const int64_t size = file.Size();
    // Testing count first keeps the subtraction from wrapping. Cutting 3 from 10 bytes leaves 7; a
    // count equal to the size empties the file.
    return size >= 0 && count <= static_cast<uint64_t>(size) &&
           file.SetSize(static_cast<uint64_t>(size) - count);
}

bool TruncateFileAt(std::u16string_view path, uint32_t offset) {
    File file = OpenForWriting(path, false);
    // The offset becomes the new length, so the byte at the offset goes too.
    return file.SetSize(offset);
}

}  // namespace qnd
