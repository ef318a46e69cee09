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

// Closes the file, keeping errno as a failure left it.
class ScopedDescriptor {
  public:
    explicit ScopedDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~ScopedDescriptor() {
        const int error = errno;
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        errno = error;
    }
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;

    int Get() const { return descriptor_; }

  private:
    int descriptor_;
};

// The regular child file, opened for reading without following a link and without waiting on
// a pipe, with its status; -1 (errno set) for anything else.
int OpenChildFile(int folder, const std::string& name, struct stat& status) {
    const int file = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file >= 0 && (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(file);
        errno = EINVAL;
        return -1;
    }
    return file;
}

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
    struct stat status {};
    const ScopedDescriptor file(OpenChildFile(descriptor_, name, status));
    return file.Get() >= 0 && ((status.st_mode & 0222) != 0 ||
                               ::fchmod(file.Get(), (status.st_mode & 07777) | S_IWUSR) == 0);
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
    struct stat status {};
    const ScopedDescriptor from(OpenChildFile(descriptor_, name, status));
    if (from.Get() < 0) {
        return false;
    }
    const ScopedDescriptor to(::openat(target.descriptor_, name.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                       status.st_mode & 07777));
    return to.Get() >= 0 &&
           ::fcntl(from.Get(), F_SETFL, ::fcntl(from.Get(), F_GETFL) & ~O_NONBLOCK) == 0 &&
           CopyBytes(from.Get(), to.Get());
}

}  // namespace qnd
