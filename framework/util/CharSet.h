// In-place edits of narrow text by a set of characters.
#pragma once

#include <string>
#include <string_view>

namespace qnd {

void RemoveCharsA(std::string& text, std::string_view characters);
// Removes the characters of the set at the end; text made only of them becomes empty.
void TrimRightAnyOfA(std::string& text, std::string_view characters);

}  // namespace qnd
