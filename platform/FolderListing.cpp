#include "platform/FolderListing.h"

#include <sys/stat.h>

#include "platform/FolderHandle.h"

namespace qnd {

bool ListFolder(const std::string& nativeFolder, std::vector<FolderEntry>& entries) {
    const FolderHandle folder = FolderHandle::Open(nativeFolder, FolderHandle::AtLink::Follow);
    return folder.IsOpen() && folder.List(entries);
}

bool IsFolderNotLink(const std::string& nativePath) {
    struct stat status {};
    return ::lstat(nativePath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace qnd
