// The entries of one folder as the system lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qnd {

struct FolderEntry {
    std::string name;
    // A symbolic link is never a folder here, so walking a tree never leaves it through one.
    bool isFolder = false;
    bool isLink = false;
    uint64_t size = 0;  // of a regular file
};

// Every entry of a native folder except "." and "..", in the order the system gives them;
// false (errno set) when the folder cannot be read.
bool ListFolder(const std::string& nativeFolder, std::vector<FolderEntry>& entries);

// True when the native path is a folder itself, not a symbolic link to one.
bool IsFolderNotLink(const std::string& nativePath);

}  // namespace qnd
