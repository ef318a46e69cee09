// Replacing every occurrence of a text.
#pragma once

#include <string>
#include <string_view>

namespace qnd {

// Case-sensitive, left to right, without overlaps; returns the number of replacements.
// An empty search text changes nothing.
int ReplaceAllA(std::string& text, std::string_view search, std::string_view replacement);
int ReplaceAllW(std::u16string& text, std::u16string_view search, std::u16string_view replacement);

}  // namespace qnd
