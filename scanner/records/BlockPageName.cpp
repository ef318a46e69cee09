/*
 * Checks the length first, then each character, then the last five characters without regard to
 * letter case; the length check keeps the subtraction before substr from wrapping.
 */
#include "scanner/records/BlockPageName.h"

#include <algorithm>

#include "platform/WideChar.h"

namespace qnd {
namespace {

constexpr std::u16string_view kPageExtension = u".html";

bool IsForbiddenInPageName(char16_t c) {
    return c < 0x20 || c == 0x7F || c == u'\\' || c == u'/' || c == u':';
}

}  // namespace

bool IsBlockPageName(std::u16string_view name) {
    if (name.size() <= kPageExtension.size() || std::ranges::any_of(name, IsForbiddenInPageName)) {
        return false;
    }
    return EqualsNoCase(name.substr(name.size() - kPageExtension.size()), kPageExtension);
}

}  // namespace qnd
