// Tests of paths against the file system: existence, readability and containment.
#pragma once

#include <string_view>

namespace qnd {

// Symbolic links are followed.
bool FolderExists(std::u16string_view path);
// True for any entry of that name, a dangling symbolic link included.
bool PathExists(std::u16string_view path);
// True when the first bytes of the file can be read; an empty file counts.
bool IsFileReadable(std::u16string_view path);

// Whether the path lies below the folder once both are made absolute and their "." and ".."
// segments are resolved as text; letters compare ignoring case. The folder is not inside
// itself unless the path ends in a separator. False when either text is empty.
bool IsPathInside(std::u16string_view path, std::u16string_view folder);

}  // namespace qnd
