// Reads a record the component handed the host by byte offset, independently of its structs.
#pragma once

#include <gtest/gtest.h>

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

// A registered ComponentDescriptor, field by field.
inline void ExpectDescriptorLayout(const void* d, const std::u16string& identifier,
                                   const std::u16string& displayName, uint8_t consoleFlag) {
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(At<uint32_t>(d, 0x000), 0x419 + 6 * P);
    EXPECT_EQ(TextAt(d, 0x004), identifier);
    EXPECT_EQ(TextAt(d, 0x204), displayName);
    EXPECT_EQ(At<uint32_t>(d, 0x404), 1u);
    EXPECT_EQ(At<uint8_t>(d, 0x408), consoleFlag);
    EXPECT_EQ(At<uint32_t>(d, 0x409), 0u);
    EXPECT_EQ(At<const void*>(d, 0x40D), d);
    for (size_t callback = 1; callback <= 2; ++callback) {
        EXPECT_NE(At<uintptr_t>(d, 0x40D + callback * P), 0u);
    }
    EXPECT_EQ(At<uint32_t>(d, 0x40D + 3 * P), 0u);
    for (size_t callback = 0; callback < 3; ++callback) {
        EXPECT_NE(At<uintptr_t>(d, 0x411 + (3 + callback) * P), 0u);
    }
    EXPECT_EQ(At<uint32_t>(d, 0x411 + 6 * P), 0u);
    EXPECT_EQ(At<uint32_t>(d, 0x415 + 6 * P), 0u);
}

}  // namespace qnd::test
