/*
 * Walks a shrinking view over the text and copies each piece out, so joining a fresh split with
 * the same separator gives the original text again.
 */
#include "framework/util/StringList.h"

namespace qnd {

void SplitToStringList(std::u16string_view text, char16_t separator,
                       std::vector<std::u16string>& list) {
    // A separator at position 0 stops the loop; the rest is added even when empty, so "a," gives a
    // and an empty element.
    for (size_t found = text.find(separator); found != text.npos && found > 0;
         found = text.find(separator)) {
        list.emplace_back(text.substr(0, found));
        text.remove_prefix(found + 1);
    }
    list.emplace_back(text);
}

std::u16string JoinStringList(const std::vector<std::u16string>& list, char16_t separator) {
    std::u16string joined;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += list[i];
    }
    return joined;
}

}  // namespace qnd
