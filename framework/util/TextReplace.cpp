/*
 * Replaces text by building the result in a second string: the stretch before each match, then the
 * replacement. The search runs on the unchanged source, so inserted text is never searched again
 * and replacing "a" with "aa" ends.
 */
#include "framework/util/TextReplace.h"

namespace qnd {

namespace {

template <typename CharT>
int ReplaceAll(std::basic_string<CharT>& text, std::basic_string_view<CharT> search,
               std::basic_string_view<CharT> replacement) {
    // An empty search text would be found at the same place forever, as from would not advance.
    if (search.empty()) {
        return 0;
    }
    int count = 0;
    std::basic_string<CharT> result;
    size_t from = 0;
    for (size_t found = text.find(search); found != text.npos; found = text.find(search, from)) {
        result.append(text, from, found - from);
        result.append(replacement);
        from = found + search.size();
        ++count;
    }
    if (count > 0) {
        result.append(text, from);
        text = std::move(result);
    }
    return count;
}

}  // namespace

int ReplaceAllA(std::string& text, std::string_view search, std::string_view replacement) {
    return ReplaceAll(text, search, replacement);
}

int ReplaceAllW(std::u16string& text, std::u16string_view search, std::u16string_view replacement) {
    return ReplaceAll(text, search, replacement);
}

}  // namespace qnd
