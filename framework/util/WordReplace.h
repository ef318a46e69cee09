// Case-insensitive replacement inside a fixed-capacity UTF-16 buffer, and the spelling pass
// built on it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qnd {

// Replaces every case-insensitive occurrence of search in the zero-terminated buffer while
// there is room (capacity in characters) for one more; with keepCase the replaced text's case
// carries over to the replacement. True when anything was replaced.
bool ReplaceWordKeepCase(char16_t* buffer, size_t capacity, std::u16string_view search,
                         std::u16string_view replacement, bool keepCase);

// British to American spelling of a few words, keeping case; true when anything changed.
bool ConvertToUsSpelling(char16_t* buffer, size_t capacity);
// Works with a capacity of twice the text's length, so a text no longer than a word stays.
bool ConvertToUsSpelling(std::u16string& text);

}  // namespace qnd
