/*
 * Rewrites wide text in place, by swapping characters, dropping erased ones or scrambling them by
 * position.
 */
#include "framework/util/TextRewrite.h"

#include <algorithm>

namespace qnd {

int BackslashesToSlashes(std::u16string& text) {
    // Counted first, since after the replacement the new slashes look like those already there.
    const auto count = std::count(text.begin(), text.end(), u'\\');
    std::replace(text.begin(), text.end(), u'\\', u'/');
    return static_cast<int>(count);
}

void ApplyBackspaces(std::u16string& text) {
    std::u16string result;
    for (char16_t c : text) {
        if (c != u'\b') {
            result += c;
        } else if (!result.empty()) {
            result.pop_back();
        }
    }
    text = std::move(result);
}

void ScrambleTextByIndex(std::u16string& text) {
    // Only the low five bits change, so no character becomes zero or a surrogate.
    for (size_t i = 0; i < text.size(); ++i) {
        // The key runs from 1 to 31 and depends only on the position: at index 0 it is 4, turning
        // "A" (0x41) into "E" (0x45).
        const auto key = static_cast<char16_t>((i * 7 + 3) % 31 + 1);
        if (text[i] >= 0x20 && (text[i] < 0xD800 || text[i] > 0xDFFF)) {
            text[i] = static_cast<char16_t>(text[i] ^ key);
        }
    }
}

}  // namespace qnd
