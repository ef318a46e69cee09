// Replacing and removing one file of a folder by its plain name. Each call opens the folder once
// and works relative to it, so the name cannot lead out of it, and no symbolic link is followed:
// a link of that name is replaced or removed itself, never what it points to.
#pragma once

#include <string>
#include <string_view>

namespace qnd {

// Writes the content to a fresh temporary file in the folder and renames it over the name, so
// the file is either the old one or the whole new one. False when the name is not a plain name
// or any step fails; the temporary file is gone then.
bool ReplaceFileInFolder(const std::string& nativeFolder, const std::string& name,
                         std::string_view content);

// Removes a file or link of that name; false for a folder, a missing entry or a name that is not
// a plain one.
bool RemoveFileInFolder(const std::string& nativeFolder, const std::string& name);

}  // namespace qnd
