/*
 * Finds, checks and, when needed, creates the file that holds the protection key. Reading sorts
 * its outcome into read, missing or refused, and only a missing file or folder leads to creation;
 * after that the file is read again, so callers get the key that is really in place. The
 * configured path is shared by all threads and guarded by a mutex, which is not held during file
 * work.
 */
#include "framework/util/ProtectionKey.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace qnd {

namespace {

std::mutex keyFileMutex;
std::string keyFileSetting;

std::string DefaultKeyFile() {
    if (const char* configured = std::getenv("QND_PROTECTION_KEY_FILE");
        configured && *configured) {
        return configured;
    }
    // The entry's texts are stored in this buffer, so it has to live until the path is built. The
    // home folder comes from the account database for the effective user, not from the HOME
    // variable.
    std::vector<char> scratch(16384);
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found) != 0 || !found ||
        !found->pw_dir || !*found->pw_dir) {
        return {};
    }
    return (std::filesystem::path(found->pw_dir) / ".quendal" / "protection.key").string();
}

bool IsPrivate(const struct stat& status) {
    // The mask 077 covers all group and other bits: mode 0600 passes, 0640 leaves 040 and fails.
    return status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

std::string FolderOf(const std::string& file) {
    return std::filesystem::path(file).parent_path().string();
}

// Refused stands for something that is there but not acceptable, or for any other error; it must
// not lead to creation.
enum class ReadResult { kRead, kMissing, kRefused };

ReadResult CheckFolder(const std::string& folder) {
    struct stat status;
    // lstat does not follow links, so a symbolic link in place of the folder is refused, even one
    // that leads to a good folder.
    if (lstat(folder.c_str(), &status) != 0) {
        return errno == ENOENT ? ReadResult::kMissing : ReadResult::kRefused;
    }
    return S_ISDIR(status.st_mode) && IsPrivate(status) ? ReadResult::kRead : ReadResult::kRefused;
}

ReadResult ReadKeyFile(const std::string& file, ProtectionKey& key) {
    if (file.empty()) {
        return ReadResult::kRefused;
    }
    if (const ReadResult folder = CheckFolder(FolderOf(file)); folder != ReadResult::kRead) {
        return folder;
    }
    // A symbolic link as the last part of the path makes this fail with an error other than
    // ENOENT, so it counts as refused.
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? ReadResult::kMissing : ReadResult::kRefused;
    }
    struct stat status;
    // The checks use the open descriptor, so they apply to the very file that is read, even if the
    // name is changed meanwhile.
    const bool read = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && IsPrivate(status) &&
                      status.st_size == static_cast<off_t>(key.size()) &&
                      ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    close(fd);
    return read ? ReadResult::kRead : ReadResult::kRefused;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        // A write may take fewer bytes than asked, so the loop goes on with the rest.
        const ssize_t written = write(fd, bytes, count);
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// The key is written to a temporary file first and linked into place, so no reader ever sees
// half a key, and a key that another process placed first wins.
void CreateKeyFile(const std::string& file) {
    const std::string folder = FolderOf(file);
    // Makes only the last folder; its parents must exist. A folder already there is fine here and
    // is checked next like a new one.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return;
    }
    if (CheckFolder(folder) != ReadResult::kRead) {
        return;
    }
    ProtectionKey fresh;
    if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1) {
        return;
    }
    // Lies beside the final file because a hard link cannot cross file systems. mkstemp fills in
    // the X letters and opens the file with mode 0600.
    std::string temporary = file + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd >= 0) {
        const bool written = WriteAll(fd, fresh.data(), fresh.size()) && fsync(fd) == 0;
        close(fd);
        if (written) {
            // Fails when the name exists, which leaves the earlier key untouched. The result is
            // not needed, as the caller reads the file again.
            link(temporary.c_str(), file.c_str());
        }
        unlink(temporary.c_str());
    }
    OPENSSL_cleanse(fresh.data(), fresh.size());
}

}  // namespace

std::string GetProtectionKeyFile() {
    std::lock_guard lock(keyFileMutex);
    return keyFileSetting.empty() ? DefaultKeyFile() : keyFileSetting;
}

void SetProtectionKeyFile(std::string path) {
    std::lock_guard lock(keyFileMutex);
    keyFileSetting = std::move(path);
}

bool LoadProtectionKey(ProtectionKey& key) {
    return ReadKeyFile(GetProtectionKeyFile(), key) == ReadResult::kRead;
}

bool LoadOrCreateProtectionKey(ProtectionKey& key) {
    const std::string file = GetProtectionKeyFile();
    switch (ReadKeyFile(file, key)) {
        case ReadResult::kRead:
            return true;
        case ReadResult::kRefused:
            return false;
        case ReadResult::kMissing:
            break;
    }
    CreateKeyFile(file);
    return ReadKeyFile(file, key) == ReadResult::kRead;
}

}  // namespace qnd
