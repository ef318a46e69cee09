// Small in-place rewrites of wide text.
#pragma once

#include <string>

namespace qnd {

// Returns the number of backslashes turned into slashes.
int BackslashesToSlashes(std::u16string& text);
// Removes each backspace (8) with the character before it; one at the start goes alone.
void ApplyBackspaces(std::u16string& text);
// Exclusive or of each character with a value from its position; applying it twice restores
// the text. Not protection, only a scramble.
void ScrambleTextByIndex(std::u16string& text);

}  // namespace qnd
