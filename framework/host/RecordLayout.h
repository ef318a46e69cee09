// Pins the layout of boundary records: the fixed 32-bit offsets where pointers are 32 bits wide,
// and offsets computed from the native pointer width everywhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qnd {

inline constexpr size_t kPointerBytes = sizeof(void*);

// The value of a field of a byte-packed record, read without forming an unaligned reference.
template <class T>
T LoadField(const void* record, size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

}  // namespace qnd

#define QND_PIN_SIZE(Type, size32, sizeNative) \
    static_assert(sizeof(Type) == (sizeof(void*) == 4 ? (size32) : (sizeNative)), #Type " size")

#define QND_PIN_OFFSET(Type, field, at32, atNative)                                    \
    static_assert(offsetof(Type, field) == (sizeof(void*) == 4 ? (at32) : (atNative)), \
                  #Type "::" #field " offset")

namespace qnd {

// Exchanges two records of a byte-packed type byte for byte; no reference to a packed field is
// formed. Only for types whose bytes may move freely (no pointers into themselves).
template <class T>
void SwapRecordBytes(T& first, T& second) {
    unsigned char held[sizeof(T)];
    std::memcpy(held, static_cast<void*>(&first), sizeof(T));
    std::memcpy(static_cast<void*>(&first), static_cast<void*>(&second), sizeof(T));
    std::memcpy(static_cast<void*>(&second), held, sizeof(T));
}

}  // namespace qnd
