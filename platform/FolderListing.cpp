/*
 * Lists a folder and tells real folders from symbolic links, looking at links themselves and not
 * at their targets.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace qnd {

bool ListFolder(const std::string& nativeFolder, std::vector<FolderEntry>& entries) {
    // The unique_ptr closes the folder on each way out, the early return included.
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(nativeFolder.c_str()), ::closedir);
    if (!folder) {
        return false;
    }
    entries.clear();
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat status {};
        // The name is resolved against the open folder, so no path has to be joined, and a link
        // reports itself.
        if (::fstatat(::dirfd(folder.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;  // removed while we looked
        }
        entries.push_back({name, S_ISDIR(status.st_mode), S_ISLNK(status.st_mode),
                           S_ISREG(status.st_mode) ? uint64_t(status.st_size) : 0});
    }
    return true;
}

bool IsFolderNotLink(const std::string& nativePath) {
    struct stat status {};
    return ::lstat(nativePath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace qnd
