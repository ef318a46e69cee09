// The list-of-texts settings value: every entry as UTF-16LE followed by its 16-bit zero, then
// one more 16-bit zero.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qnd {

// An entry is taken up to its first zero. An empty entry would end the list for every reader,
// so it is left out instead of hiding the entries after it.
void AppendMultiStringEntry(std::vector<uint8_t>& bytes, std::u16string_view entry);
void AppendMultiStringEnd(std::vector<uint8_t>& bytes);

template <typename Texts>
std::vector<uint8_t> EncodeMultiString(const Texts& entries) {
    std::vector<uint8_t> bytes;
    for (const auto& entry : entries) {
        AppendMultiStringEntry(bytes, entry);
    }
    AppendMultiStringEnd(bytes);
    return bytes;
}

// Entries up to the first empty one or the end of the data; an entry whose zero is missing ends
// with the data, and an odd last byte counts as a unit with a zero high byte.
std::vector<std::u16string> DecodeMultiString(std::span<const uint8_t> bytes);

// Numbers are kept as decimal entries of at least eight digits ("%08u"); an entry that is not
// a number reads as 0.
std::vector<uint8_t> EncodeNumberMultiString(const std::vector<uint32_t>& numbers);
std::vector<uint32_t> DecodeNumberMultiString(std::span<const uint8_t> bytes);

}  // namespace qnd
