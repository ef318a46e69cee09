// Putting files into place: fresh temporary names and exchanging two files.
#pragma once

#include <string>
#include <string_view>

namespace qnd {

// A path in the temporary folder that nothing has yet: the first three characters of the prefix,
// a process-wide counter in hexadecimal and ".TMP". It creates no file, and the folder is shared,
// so a caller creates the file exclusively (O_EXCL) or renames a file onto the name.
std::u16string MakeUniqueTempFileName(std::u16string_view prefix);

// Exchanges two existing files in one step: true when both have moved, and when it fails
// neither has.
bool SwapFiles(std::u16string_view first, std::u16string_view second);

}  // namespace qnd
