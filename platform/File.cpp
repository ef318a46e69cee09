#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace qnd {

File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      position_(std::exchange(other.position_, 0)),
      lastError_(other.lastError_) {}

File& File::operator=(File&& other) noexcept {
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
    File file(::open(nativePath.c_str(), flags, 0600));
    if (!file.IsOpen()) {
        file.lastError_ = errno;
        return file;
    }
    struct stat status {};
    if (::fstat(file.descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
        file.Close();
        file.lastError_ = EISDIR;
        return file;
    }
    if (options.sequentialScan) {
        ::posix_fadvise(file.descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    return file;
}

int64_t File::Fail() {
    lastError_ = IsOpen() ? errno : EBADF;
    return -1;
}

int64_t File::Read(void* target, size_t count) {
    ssize_t done;
    do {
        done = IsOpen() ? ::pread(descriptor_, target, count, static_cast<off_t>(position_)) : -1;
    } while (done < 0 && errno == EINTR);
    if (done < 0) {
        return Fail();
    }
    position_ += static_cast<uint64_t>(done);
    return done;
}

int64_t File::Write(const void* bytes, size_t count) {
    ssize_t done;
    do {
        done = IsOpen() ? ::pwrite(descriptor_, bytes, count, static_cast<off_t>(position_)) : -1;
    } while (done < 0 && errno == EINTR);
    if (done < 0) {
        return Fail();
    }
    position_ += static_cast<uint64_t>(done);
    return done;
}

bool File::ReadAll(void* target, size_t count) {
    auto* at = static_cast<unsigned char*>(target);
    while (count > 0) {
        int64_t done = Read(at, count);
        if (done <= 0) {
            return false;
        }
        at += done;
        count -= static_cast<size_t>(done);
    }
    return true;
}

bool File::WriteAll(const void* bytes, size_t count) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        int64_t done = Write(at, count);
        if (done <= 0) {
            return false;
        }
        at += done;
        count -= static_cast<size_t>(done);
    }
    return true;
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
    std::string name = TemporaryFolder() + prefix + "XXXXXX";
    File file(::mkostemp(name.data(), O_CLOEXEC));
    if (file.IsOpen()) {
        pathOut = name;
    }
    return file;
}

}  // namespace qnd
