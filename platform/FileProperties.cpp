#include "platform/FileProperties.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <limits>

namespace qnd {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool IsHiddenName(const std::string& nativePath) {
    const size_t end = nativePath.find_last_not_of('/');
    if (end == nativePath.npos) {
        return false;
    }
    // For "/a/.b/" the end is 4 and the slash 2, giving ".b". Without a slash, npos + 1 wraps to 0
    // and the whole name is taken.
    const size_t slash = nativePath.find_last_of('/', end);
    const std::string name = nativePath.substr(slash + 1, end - slash);
    return name.starts_with('.') && name != "." && name != "..";
}

}  // namespace

bool ReadFileAttributes(const std::string& nativePath, uint32_t& attributes) {
    struct stat status {};
    if (::stat(nativePath.c_str(), &status) != 0) {
        return false;
    }
    attributes = 0;
    if ((status.st_mode & kWriteBits) == 0) {
        attributes |= kFileAttributeReadOnly;
    }
    if (IsHiddenName(nativePath)) {
        attributes |= kFileAttributeHidden;
    }
    if (S_ISDIR(status.st_mode)) {
        attributes |= kFileAttributeDirectory;
    }
    if (attributes == 0) {
        attributes = kFileAttributeNormal;
    }
    return true;
}

bool WriteFileAttributes(const std::string& nativePath, uint32_t attributes) {
    struct stat status {};
    if (::stat(nativePath.c_str(), &status) != 0) {
        return false;
    }
    mode_t mode = status.st_mode & 07777;
    if ((attributes & kFileAttributeReadOnly) != 0) {
        mode &= ~kWriteBits;
    } else if ((mode & kWriteBits) == 0) {
        // Only the owner's bit returns, and only if no write bit is left; a partly writable mode
        // stays as it is.
        mode |= S_IWUSR;
    }
    // An unchanged mode succeeds without chmod, which would fail for a user who does not own the
    // file.
    return mode == (status.st_mode & 07777) || ::chmod(nativePath.c_str(), mode) == 0;
}

bool ReadModifiedTime(const std::string& nativePath, int64_t& unixMilliseconds) {
    struct stat status {};
    if (::stat(nativePath.c_str(), &status) != 0) {
        return false;
    }
    // A time too far out to count in milliseconds is no time this layer can give.
    constexpr int64_t kMostSeconds = std::numeric_limits<int64_t>::max() / 1000 - 1;
    const int64_t seconds = status.st_mtim.tv_sec;
    if (seconds > kMostSeconds || seconds < -kMostSeconds) {
        return false;
    }
    unixMilliseconds = seconds * 1000 + status.st_mtim.tv_nsec / 1000000;
    return true;
}

bool WriteModifiedTime(const std::string& nativePath, int64_t unixMilliseconds) {
    // Rounds down, since the nanoseconds must not be negative: -1500 gives -2 seconds and 500
    // milliseconds, not -1 and -500.
    const int64_t seconds = unixMilliseconds / 1000 - (unixMilliseconds % 1000 < 0);
    const int64_t milliseconds = unixMilliseconds - seconds * 1000;
    const timespec times[2] = {
        {0, UTIME_OMIT}, {static_cast<time_t>(seconds), static_cast<long>(milliseconds * 1000000)}};
    return ::utimensat(AT_FDCWD, nativePath.c_str(), times, 0) == 0;
}

uint32_t AllocationUnitSize(const std::string& nativePath) {
    struct statvfs volume {};
    if (::statvfs(nativePath.c_str(), &volume) != 0) {
        return 0;
    }
    return static_cast<uint32_t>(volume.f_frsize);
}

}  // namespace qnd
