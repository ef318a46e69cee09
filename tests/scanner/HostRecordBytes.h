// Reads a record the component handed the host by byte offset, independently of its structs.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qnd::test {

inline constexpr size_t P = sizeof(void*);

template <class T>
T At(const void* record, size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

// The zero-terminated UTF-16 text of an inline field of the given units.
inline std::u16string TextAt(const void* record, size_t offset, size_t units = 256) {
    std::u16string text;
    for (size_t unit = 0; unit < units; ++unit) {
        const auto c = At<char16_t>(record, offset + 2 * unit);
        if (c == 0) {
            break;
        }
        text.push_back(c);
    }
    return text;
}

}  // namespace qnd::test
