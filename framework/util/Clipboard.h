// Putting text on the clipboard.
#pragma once

#include <string_view>

namespace qnd {

// A service has no clipboard on this system: nothing is placed and the result is false.
bool CopyTextToClipboard(std::u16string_view text);

}  // namespace qnd
