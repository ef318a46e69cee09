/*
 * Copies text into and out of fixed-size record fields, bytewise because a packed field may be
 * unaligned. The last unit is kept for the terminator: 300 units are written as 255 and a zero.
 */
#include "framework/host/HostText.h"

#include <algorithm>
#include <cstring>

#include "platform/WideChar.h"

namespace qnd {

void WriteHostText(void* field, const char16_t* text) {
    const size_t length = std::min(WideLength(text), kHostTextUnits - 1);
    std::memset(field, 0, kHostTextUnits * sizeof(char16_t));
    if (length > 0) {
        std::memcpy(field, text, length * sizeof(char16_t));
    }
}

std::u16string ReadHostText(const void* field) {
    char16_t units[kHostTextUnits];
    std::memcpy(units, field, sizeof units);
    units[kHostTextUnits - 1] = u'\0';
    return units;
}

}  // namespace qnd
