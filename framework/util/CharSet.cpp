/*
 * Both edits compare plain char values against the set, so letter case matters and multibyte
 * characters are not treated as units.
 */
#include "framework/util/CharSet.h"

#include <algorithm>

namespace qnd {

void RemoveCharsA(std::string& text, std::string_view characters) {
    std::erase_if(text, [characters](char c) { return characters.find(c) != characters.npos; });
}

void TrimRightAnyOfA(std::string& text, std::string_view characters) {
    const size_t last = text.find_last_not_of(characters);
    text.erase(last == text.npos ? 0 : last + 1);
}

}  // namespace qnd
