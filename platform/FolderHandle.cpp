#include "platform/FolderHandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <utility>

namespace qnd {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr size_t kCopyChunk = 64 * 1024;

// Keeps errno as the failure left it while the file closes.
struct FileCloser {
    void operator()(const int* descriptor) const {
        const int error = errno;
        ::close(*descriptor);
        errno = error;
    }
};

bool CopyBytes(int from, int to) {
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const ssize_t read = ::read(from, buffer.data(), buffer.size());
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            return read == 0;
        }
        for (ssize_t written = 0; written < read;) {
            const ssize_t step = ::write(to, buffer.data() + written, read - written);
            if (step < 0 && errno != EINTR) {
                return false;
            }
            written += step > 0 ? step : 0;
        }
    }
}

}  // namespace

FolderHandle::~FolderHandle() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        FolderHandle old(std::move(*this));
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

FolderHandle FolderHandle::Open(const std::string& nativePath, AtLink atLink) {
    const int flags = kFolderFlags | (atLink == AtLink::Refuse ? O_NOFOLLOW : 0);
    return FolderHandle(::open(nativePath.c_str(), flags));
}

FolderHandle FolderHandle::OpenChild(const std::string& name) const {
    return FolderHandle(::openat(descriptor_, name.c_str(), kFolderFlags | O_NOFOLLOW));
}

bool FolderHandle::List(std::vector<FolderEntry>& entries) const {
    // The listing reads its own descriptor, so this one stays open for the walk.
    const int listed = ::openat(descriptor_, ".", kFolderFlags);
    if (listed < 0) {
        return false;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::fdopendir(listed), ::closedir);
    if (!folder) {
        ::close(listed);
        return false;
    }
    entries.clear();
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat status {};
        if (::fstatat(listed, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;  // removed while we looked
        }
        entries.push_back({name, S_ISDIR(status.st_mode), S_ISLNK(status.st_mode),
                           S_ISREG(status.st_mode) ? uint64_t(status.st_size) : 0});
    }
    return true;
}

bool FolderHandle::MakeChild(const std::string& name) const {
    if (::mkdirat(descriptor_, name.c_str(), 0777) == 0) {
        return true;
    }
    if (errno != EEXIST) {
        return false;
    }
    struct stat status {};
    const bool folder = ::fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISDIR(status.st_mode);
    errno = EEXIST;
    return folder;
}

bool FolderHandle::Remove(const std::string& name, bool folder) const {
    return ::unlinkat(descriptor_, name.c_str(), folder ? AT_REMOVEDIR : 0) == 0;
}

bool FolderHandle::MakeFileWritable(const std::string& name) const {
    const int descriptor =
        ::openat(descriptor_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const std::unique_ptr<const int, FileCloser> closer(&descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    return (status.st_mode & 0222) != 0 || ::fchmod(descriptor, (status.st_mode & 07777) | S_IWUSR) == 0;
}

bool FolderHandle::CopyChildTo(const std::string& name, bool isLink,
                               const FolderHandle& target) const {
    if (isLink) {
        std::vector<char> linkText(PATH_MAX + 1);
        const ssize_t length =
            ::readlinkat(descriptor_, name.c_str(), linkText.data(), linkText.size() - 1);
        if (length < 0) {
            return false;
        }
        linkText[static_cast<size_t>(length)] = '\0';
        return ::symlinkat(linkText.data(), target.descriptor_, name.c_str()) == 0;
    }
    const int from =
        ::openat(descriptor_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (from < 0) {
        return false;
    }
    const std::unique_ptr<const int, FileCloser> closeFrom(&from);
    struct stat status {};
    if (::fstat(from, &status) != 0) {
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return false;
    }
    const int to = ::openat(target.descriptor_, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            status.st_mode & 07777);
    if (to < 0) {
        return false;
    }
    const std::unique_ptr<const int, FileCloser> closeTo(&to);
    return ::fcntl(from, F_SETFL, ::fcntl(from, F_GETFL) & ~O_NONBLOCK) == 0 && CopyBytes(from, to);
}

}  // namespace qnd
