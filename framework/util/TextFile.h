// Reading a whole file into memory.
#pragma once

#include <string>
#include <string_view>

namespace qnd {

// The raw bytes of the file JoinPath(folder, name), or of folder itself when no name is
// given; empty when it cannot be opened or is not a regular file (a named pipe never makes it
// wait), the bytes read so far when a read fails.
std::string ReadFileToString(std::u16string_view folder, std::u16string_view name = {});

}  // namespace qnd
