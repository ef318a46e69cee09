// 128-bit GUIDs and their texts: 8-4-4-4-12 hexadecimal digits, with or without braces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qnd {

// The 16-byte record: a 32-bit number, two 16-bit numbers and eight bytes.
struct Guid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];

    friend bool operator==(const Guid&, const Guid&) = default;
};
static_assert(sizeof(Guid) == 16);

// Either case; with a leading "{" the 36 characters after it are parsed. On failure the GUID
// becomes the null GUID.
bool ParseGuid(Guid& guid, std::u16string_view text);
// Upper-case digits.
void FormatGuid(const Guid& guid, std::u16string& text, bool braces);
// The buffer holds at least 39 characters with braces and 37 without.
void FormatGuidToBuffer(const Guid& guid, char16_t* buffer, bool braces);
void SetNullGuid(Guid& guid);

// A new random (version 4) GUID in lower-case digits; empty when no randomness was available.
std::u16string CreateGuidText();
std::u16string CreateGuidTextBraced();

// Scans as "%8x-%4x-%4x-%4x-%8x%4x".
bool IsGuidText(std::u16string_view text);

// There is no registry of COM classes here: always false with an empty path.
bool FindComServerPath(const Guid& guid, std::u16string& path);

}  // namespace qnd
