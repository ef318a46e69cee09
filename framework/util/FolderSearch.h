// Searching a folder for the entries whose names match a file-name pattern ("*.html", "*.").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qnd {

struct FolderMatch {
    std::u16string name;
    bool isFolder = false;  // never for a symbolic link
    uint64_t size = 0;      // of a regular file
};

// The matching entries in the order the system lists them, "." and ".." never among them;
// nothing when the folder cannot be read. Patterns match as FileNameMatches does.
std::optional<std::vector<FolderMatch>> SearchFolder(std::u16string_view folder,
                                                     std::u16string_view pattern);

}  // namespace qnd
