/*
 * Decides whether a string can serve as a block page's file name, by its length, characters and
 * extension.
 */
#include "protocol/BlockPageName.h"

#include <algorithm>

#include "framework/util/TextConversion.h"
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

}  // namespace

bool IsBlockPageName(std::u16string_view name) {
    // The UTF-8 bound is needed besides the character bound: 95 three-byte characters plus ".html"
    // are 100 characters but 290 bytes.
    if (name.size() <= kPageExtension.size() || name.size() > kLongestBlockPageName ||
        std::ranges::any_of(name, IsForbiddenInPageName) ||
        WideToUtf8(name).size() > kLongestBlockPageFileName) {
        return false;
    }
    // The length check above keeps this subtraction from wrapping.
    return EqualsNoCase(name.substr(name.size() - kPageExtension.size()), kPageExtension);
}

}  // namespace qnd
