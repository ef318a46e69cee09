/*
 * Wraps a POSIX descriptor in an object that owns it and keeps its own position. Read and Write
 * pass through Transfer, which calls pread or pwrite at that position and moves it on, while
 * ReadAll and WriteAll repeat them until the count is done. Failing transfers and size calls go
 * through Fail, which records the error for LastError. The free functions at the end deal with
 * temporary files and with swapping two paths.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace qnd {

// The source is left closed at position 0, so its destructor does not close the descriptor a
// second time.
File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      position_(std::exchange(other.position_, 0)),
      lastError_(other.lastError_) {}

File& File::operator=(File&& other) noexcept {
    // Without this test, moving a file onto itself would close it.
    if (this != &other) {
        Close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        position_ = std::exchange(other.position_, 0);
        lastError_ = other.lastError_;
    }
    return *this;
}

File::~File() {
    Close();
}

File File::Open(const std::string& nativePath, const FileOptions& options) {
    int flags = O_CLOEXEC | (options.access == FileAccess::Read ? O_RDONLY : O_RDWR);
    if (options.disposition == FileDisposition::OpenOrCreate) {
        flags |= O_CREAT;
    } else if (options.disposition == FileDisposition::CreateAlways) {
        flags |= O_CREAT | O_TRUNC;
    }
    if (options.writeThrough) {
        flags |= O_DSYNC;
    }
    // Opening a named pipe for reading would wait for a writer; only regular files are files
    // here, and they then read and write blocking.
    File file(::open(nativePath.c_str(), flags | O_NONBLOCK, 0600));
    if (!file.IsOpen()) {
        // Saved at once, before another call can change errno.
        file.lastError_ = errno;
        return file;
    }
    struct stat status {};
    // O_NONBLOCK was needed only for the open, so it is cleared once the file proves to be a
    // regular one.
    if (::fstat(file.descriptor_, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::fcntl(file.descriptor_, F_SETFL, ::fcntl(file.descriptor_, F_GETFL) & ~O_NONBLOCK) != 0) {
        file.Close();
        // Set after Close. If fstat itself failed, the status is still zeroed and the result is
        // EINVAL.
        file.lastError_ = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return file;
    }
    if (options.sequentialScan) {
        ::posix_fadvise(file.descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    return file;
}

int64_t File::Fail() {
    // On a closed file no system call has run, so errno would be a leftover from something else.
    lastError_ = IsOpen() ? errno : EBADF;
    return -1;
}

// Runs one pread or pwrite at the position, again when a signal cut it short.
template <typename Call>
int64_t File::Transfer(Call call) {
    ssize_t done;
    do {
        done = IsOpen() ? call(descriptor_, static_cast<off_t>(position_)) : -1;
    } while (done < 0 && errno == EINTR);
    if (done < 0) {
        return Fail();
    }
    // Advances by what was really transferred: 4 of 10 bytes move it by 4.
    position_ += static_cast<uint64_t>(done);
    return done;
}

int64_t File::Read(void* target, size_t count) {
    return Transfer(
        [&](int descriptor, off_t at) { return ::pread(descriptor, target, count, at); });
}

int64_t File::Write(const void* bytes, size_t count) {
    return Transfer(
        [&](int descriptor, off_t at) { return ::pwrite(descriptor, bytes, count, at); });
}

// Repeats a transfer until the whole count has gone; false on failure or at the end of file.
template <typename Buffer, typename Step>
static bool TransferAll(Buffer* buffer, size_t count, Step step) {
    // With 10 bytes wanted and 4 done, the next step gets the buffer 4 bytes on and a count of 6.
    // A count of zero succeeds without a call.
    while (count > 0) {
        int64_t done = step(buffer, count);
        if (done <= 0) {
            return false;
        }
        buffer += done;
        count -= static_cast<size_t>(done);
    }
    return true;
}

bool File::ReadAll(void* target, size_t count) {
    return TransferAll(static_cast<unsigned char*>(target), count,
                       [this](unsigned char* at, size_t left) { return Read(at, left); });
}

bool File::WriteAll(const void* bytes, size_t count) {
    return TransferAll(static_cast<const unsigned char*>(bytes), count,
                       [this](const unsigned char* at, size_t left) { return Write(at, left); });
}

int64_t File::Size() {
    struct stat status {};
    if (!IsOpen() || ::fstat(descriptor_, &status) != 0) {
        return Fail();
    }
    return status.st_size;
}

bool File::SetSize(uint64_t size) {
    if (!IsOpen() || ::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) {
        Fail();
        return false;
    }
    return true;
}

void File::Close() {
    if (IsOpen()) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    position_ = 0;
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    std::string result = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    if (result.back() != '/') {
        result += '/';
    }
    return result;
}

File CreateTemporaryFile(const std::string& prefix, std::string& pathOut) {
    const std::string pattern = TemporaryFolder() + prefix + "XXXXXX";
    // mkostemp replaces the X characters in place, so a copy is handed to it and the pattern stays
    // intact for the failure case.
    std::string name = pattern;
    File file(::mkostemp(name.data(), O_CLOEXEC));
    pathOut = file.IsOpen() ? name : pattern;
    return file;
}

bool ExchangePaths(const std::string& first, const std::string& second) {
    return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0;
}

}  // namespace qnd
