// Paths next to the host executable.
#pragma once

#include <cstddef>
#include <string_view>

namespace qnd {

// Writes the host executable's folder, a backslash and the name into destination (capacity in
// characters, terminator included). False with an empty destination when the result has
// capacity characters or more, or more than 259.
bool MakeHostFolderPath(std::u16string_view name, char16_t* destination, size_t capacity);

}  // namespace qnd
