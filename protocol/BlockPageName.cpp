/*
 * Decides whether a text may name a block page, by testing length, characters and UTF-8 size
 * before the extension. All tests must pass, and nothing is repaired or trimmed.
 */
#include "protocol/BlockPageName.h"

#include <algorithm>

#include "platform/TextConversion.h"
#include "platform/WideChar.h"

namespace qnd {
namespace {

constexpr std::u16string_view kPageExtension = u".html";

bool IsControlCharacter(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsForbiddenInPageName(char16_t c) {
    return IsControlCharacter(c) || c == 0xFFFE || c == 0xFFFF || c == u'\\' || c == u'/' ||
           c == u':';
}

// A surrogate without its partner has no UTF-8 form: its file would take the name of U+FFFD.
bool HasUnpairedSurrogate(std::u16string_view name) {
    // A high unit followed by a low one is stepped over as a pair; any surrogate still met alone,
    // such as a low one first, ends the search.
    for (size_t at = 0; at < name.size(); ++at) {
        const char16_t c = name[at];
        if (c >= 0xD800 && c <= 0xDBFF && at + 1 < name.size() && name[at + 1] >= 0xDC00 &&
            name[at + 1] <= 0xDFFF) {
            ++at;  // a pair
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsBlockPageName(std::u16string_view name) {
    // The first test refuses a bare ".html" and keeps the subtraction below from wrapping. The
    // byte bound is needed besides the unit bound, as 128 units can take up to 384 bytes in UTF-8.
    if (name.size() <= kPageExtension.size() || name.size() > kLongestBlockPageName ||
        std::ranges::any_of(name, IsForbiddenInPageName) || HasUnpairedSurrogate(name) ||
        WideToUtf8(name).size() > kLongestBlockPageFileName) {
        return false;
    }
    return EqualsNoCase(name.substr(name.size() - kPageExtension.size()), kPageExtension);
}

}  // namespace qnd
