#include "framework/host/MultiString.h"

#include <cstdlib>

#include "framework/util/StringFormat.h"
#include "platform/TextConversion.h"

namespace qnd {

namespace {

// Low byte first, whatever the byte order of the machine: 0x20AC is stored as AC 20.
void AppendUnit(std::vector<uint8_t>& bytes, char16_t unit) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
}

}  // namespace

void AppendMultiStringEntry(std::vector<uint8_t>& bytes, std::u16string_view entry) {
    // When there is no zero, find gives npos and substr keeps the whole text.
    entry = entry.substr(0, entry.find(u'\0'));
    if (entry.empty()) {
        return;
    }
    for (char16_t unit : entry) {
        AppendUnit(bytes, unit);
    }
    AppendUnit(bytes, 0);
}

void AppendMultiStringEnd(std::vector<uint8_t>& bytes) {
    AppendUnit(bytes, 0);
}

std::vector<std::u16string> DecodeMultiString(std::span<const uint8_t> bytes) {
    std::vector<std::u16string> entries;
    std::u16string entry;
    for (size_t at = 0; at < bytes.size(); at += 2) {
        // With an odd byte count the last pair has no second byte, so reading it unchecked would
        // run past the span.
        const uint8_t high = at + 1 < bytes.size() ? bytes[at + 1] : 0;
        const auto unit = static_cast<char16_t>(bytes[at] | (high << 8));
        if (unit != 0) {
            entry.push_back(unit);
        } else if (entry.empty()) {
            return entries;
        } else {
            entries.push_back(std::move(entry));
            // A moved-from string has unspecified content, so it must be cleared before the next
            // entry is collected.
            entry.clear();
        }
    }
    if (!entry.empty()) {
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<uint8_t> EncodeNumberMultiString(const std::vector<uint32_t>& numbers) {
    std::vector<std::u16string> entries;
    for (uint32_t number : numbers) {
        // 42 becomes "00000042"; eight is a minimum width, so 4294967295 keeps all ten digits.
        FormatStringW(entries.emplace_back(), u"%08u", number);
    }
    return EncodeMultiString(entries);
}

std::vector<uint32_t> DecodeNumberMultiString(std::span<const uint8_t> bytes) {
    std::vector<uint32_t> numbers;
    for (const auto& entry : DecodeMultiString(bytes)) {
        // Base 10 is given outright so that leading zeros don't select octal. The 64-bit parse
        // holds the full unsigned range: "4294967295" survives the cast, and "-1" wraps to the
        // same number.
        numbers.push_back(
            static_cast<uint32_t>(std::strtoll(WideToUtf8(entry).c_str(), nullptr, 10)));
    }
    return numbers;
}

}  // namespace qnd
