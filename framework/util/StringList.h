// Splitting a text into a list at one separator character, and joining a list again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qnd {

// Appends the pieces between separators to the list. An empty piece ends the splitting: the
// rest of the text from that separator on becomes the last element ("a,,b" gives a and ",b").
void SplitToStringList(std::u16string_view text, char16_t separator,
                       std::vector<std::u16string>& list);

std::u16string JoinStringList(const std::vector<std::u16string>& list, char16_t separator);

}  // namespace qnd
