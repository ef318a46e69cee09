/*
 * Lists the subkeys of a setting key and converts between numbers and the subkey names that stand
 * for them.
 */
#include "scanner/settings/StoreFields.h"

#include <algorithm>
#include <limits>

#include "framework/util/StringFormat.h"

namespace qnd {
namespace {

constexpr uint32_t kKeyNameChars = 260;
constexpr size_t kNumberedKeyDigits = 8;

}  // namespace

std::vector<std::u16string> SubkeyNames(SettingKey key, uint32_t& status) {
    std::vector<std::u16string> names;
    status = ReadSubkeyNames(key, kKeyNameChars, names);
    return names;
}

// Stricter than NumberOfKeyName, which reads both 12 and 12abc as 12; neither passes here, but
// 00000012 does.
bool IsNumberedKeyName(std::u16string_view name) {
    return name.size() == kNumberedKeyDigits &&
           std::all_of(name.begin(), name.end(),
                       [](char16_t unit) { return unit >= u'0' && unit <= u'9'; });
}

std::u16string NumberedKeyName(uint32_t number) {
    std::u16string name;
    FormatStringW(name, u"%08u", number);
    return name;
}

uint32_t NumberOfKeyName(const std::u16string& name) {
    uint64_t number = 0;
    for (const char16_t unit : name) {
        if (unit < u'0' || unit > u'9') {
            break;
        }
        number = number * 10 + static_cast<uint64_t>(unit - u'0');
        // The 64-bit sum has room for the digit that goes too far, so the result stops at the
        // limit: 4294967296 gives 4294967295 and does not wrap to 0.
        if (number > std::numeric_limits<uint32_t>::max()) {
            return std::numeric_limits<uint32_t>::max();
        }
    }
    return static_cast<uint32_t>(number);
}

}  // namespace qnd
