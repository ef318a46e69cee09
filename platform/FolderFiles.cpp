/*
 * Replaces or removes a single file relative to an opened folder descriptor. A replacement is
 * written under a temporary name, synced and renamed over the target, and each failure after the
 * temporary file's creation ends in its removal.
 */
#include "platform/FolderFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "platform/File.h"

namespace qnd {
namespace {

constexpr int kTemporaryNameAttempts = 16;
constexpr mode_t kPageFileMode = 0644;

bool IsPlainName(const std::string& name) {
    // The explicit length 2 makes the zero character part of the search; a name containing one
    // would be cut short by c_str().
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

File OpenFolder(const std::string& nativeFolder) {
    return File(::open(nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// A new file of a hidden name nobody else uses, created exclusively.
File CreateTemporaryIn(const File& folder, std::string& nameOut) {
    std::random_device random;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".qnd-%08x.tmp", static_cast<unsigned>(random()));
        const int descriptor =
            ::openat(folder.Descriptor(), name,
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPageFileMode);
        if (descriptor >= 0) {
            nameOut = name;
            return File(descriptor);
        }
        // Only a name already taken is worth another random one; other errors would just repeat.
        if (errno != EEXIST) {
            break;
        }
    }
    return File();
}

}  // namespace

bool ReplaceFileInFolder(const std::string& nativeFolder, const std::string& name,
                         std::string_view content) {
    if (!IsPlainName(name)) {
        return false;
    }
    const File folder = OpenFolder(nativeFolder);
    if (!folder.IsOpen()) {
        return false;
    }
    std::string temporaryName;
    File temporary = CreateTemporaryIn(folder, temporaryName);
    if (!temporary.IsOpen()) {
        return false;
    }
    // Synced before the rename, so that a crash cannot leave the final name on content that never
    // reached the disk.
    const bool written =
        temporary.WriteAll(content.data(), content.size()) && ::fsync(temporary.Descriptor()) == 0;
    temporary.Close();
    if (written && ::renameat(folder.Descriptor(), temporaryName.c_str(), folder.Descriptor(),
                              name.c_str()) == 0) {
        return true;
    }
    ::unlinkat(folder.Descriptor(), temporaryName.c_str(), 0);
    return false;
}

bool RemoveFileInFolder(const std::string& nativeFolder, const std::string& name) {
    if (!IsPlainName(name)) {
        return false;
    }
    const File folder = OpenFolder(nativeFolder);
    // With flags of 0, unlinkat refuses to remove a folder.
    return folder.IsOpen() && ::unlinkat(folder.Descriptor(), name.c_str(), 0) == 0;
}

}  // namespace qnd
