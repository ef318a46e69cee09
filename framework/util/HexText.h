// Bytes as hex text and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qnd {

// 32 lower-case digits, two per byte in byte order.
std::u16string DigestToHex(const uint8_t (&digest)[16]);

// Replace the text with "%02X" of each byte; a count of 0 or less gives empty text.
// Return the number of bytes written.
int BytesToHexA(std::string& text, const void* bytes, int count);
int BytesToHexW(std::u16string& text, const void* bytes, int count);
// The same with "%x": lower case without leading zero, so it cannot be read back.
int BytesToHexCompactA(std::string& text, const void* bytes, int count);
int BytesToHexCompactW(std::u16string& text, const void* bytes, int count);

bool IsHexDigit(char16_t c);
// 0-15 for a hex digit, -1 for any other character.
int HexDigitValue(char16_t c);
// Only the hex digits of the text, A-F lowered.
std::string KeepHexDigitsA(std::string_view text);
std::u16string KeepHexDigitsW(std::u16string_view text);

// Converts pairs of hex digits (a "0" put in front of an odd count) into the buffer, which
// may be null; *length holds its capacity and receives the number of pairs in the text.
// Returns the bytes stored. With filter, non-digits are dropped first; without it, one ends
// the conversion with 0 and *length unchanged. A null length gives 0.
size_t HexToBytes(std::u16string_view text, uint8_t* buffer, size_t* length, bool filter);
size_t HexToBytesA(std::string_view utf8Text, uint8_t* buffer, size_t* length, bool filter);

}  // namespace qnd
