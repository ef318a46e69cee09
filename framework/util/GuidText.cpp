#include "framework/util/GuidText.h"

#include <sys/random.h>

#include <cstdio>
#include <cstring>

#include "framework/util/StringFormat.h"
#include "platform/TextConversion.h"

namespace qnd {

namespace {

constexpr size_t kGuidTextLength = 36;

// The format must take eleven integers in this order: data1, data2, data3, then the eight bytes of
// data4.
std::u16string FormatWith(const Guid& guid, const char16_t* format) {
    std::u16string text;
    FormatStringW(text, format, guid.data1, guid.data2, guid.data3, guid.data4[0], guid.data4[1],
                  guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5], guid.data4[6],
                  guid.data4[7]);
    return text;
}

int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// The value of the hexadecimal digits, or false when one is not a digit.
bool ParseHex(std::u16string_view digits, uint32_t& value) {
    value = 0;
    for (char16_t c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            return false;
        }
        // Each digit moves the earlier ones up four bits: "1F" gives 1, then 0x1F. Callers pass at
        // most eight digits, which just fill the 32 bits.
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return true;
}

// The strict 8-4-4-4-12 form.
bool ParseGuidText(std::u16string_view text, Guid& guid) {
    if (text.size() != kGuidTextLength) {
        return false;
    }
    for (size_t hyphen : {8, 13, 18, 23}) {
        if (text[hyphen] != u'-') {
            return false;
        }
    }
    uint32_t data1, data2, data3;
    if (!ParseHex(text.substr(0, 8), data1) || !ParseHex(text.substr(9, 4), data2) ||
        !ParseHex(text.substr(14, 4), data3)) {
        return false;
    }
    // Where each byte's two digits start; the jump from 21 to 24 steps over the hyphen at 23.
    constexpr size_t kByteOffsets[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (size_t i = 0; i < 8; ++i) {
        uint32_t byte;
        if (!ParseHex(text.substr(kByteOffsets[i], 2), byte)) {
            return false;
        }
        // Bytes are stored as they are read, so a later bad digit leaves the GUID half written;
        // ParseGuid then resets it.
        guid.data4[i] = static_cast<uint8_t>(byte);
    }
    guid.data1 = data1;
    guid.data2 = static_cast<uint16_t>(data2);
    guid.data3 = static_cast<uint16_t>(data3);
    return true;
}

}  // namespace

bool ParseGuid(Guid& guid, std::u16string_view text) {
    if (text.starts_with(u'{')) {
        text = text.substr(1, kGuidTextLength);
    }
    if (ParseGuidText(text, guid)) {
        return true;
    }
    SetNullGuid(guid);
    return false;
}

void FormatGuid(const Guid& guid, std::u16string& text, bool braces) {
    text = FormatWith(guid, braces ? u"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}"
                                   : u"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X");
}

void FormatGuidToBuffer(const Guid& guid, char16_t* buffer, bool braces) {
    std::u16string text;
    FormatGuid(guid, text, braces);
    // The extra character is the terminator: 38 + 1 = 39 with braces, 36 + 1 = 37 without.
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

void SetNullGuid(Guid& guid) {
    guid = Guid{};
}

std::u16string CreateGuidText() {
    Guid guid;
    if (getrandom(&guid, sizeof guid, 0) != static_cast<ssize_t>(sizeof guid)) {
        return {};
    }
    // The top four bits become the version, 4, and the next line sets the top two bits of data4[0]
    // to the variant, binary 10. So 0xABCD becomes 0x4BCD, and 0xFF becomes 0xBF.
    guid.data3 = static_cast<uint16_t>((guid.data3 & 0x0FFF) | 0x4000);
    guid.data4[0] = static_cast<uint8_t>((guid.data4[0] & 0x3F) | 0x80);
    return FormatWith(guid, u"%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x");
}

std::u16string CreateGuidTextBraced() {
    const std::u16string text = CreateGuidText();
    // Empty text stays empty instead of becoming "{}", so callers can still detect the failure.
    return text.empty() ? text : u"{" + text + u"}";
}

bool IsGuidText(std::u16string_view text) {
    unsigned parts[6];
    // The last twelve digits are read as eight and four because an unsigned int holds no more than
    // eight.
    return std::sscanf(WideToUtf8(text).c_str(), "%8x-%4x-%4x-%4x-%8x%4x", &parts[0], &parts[1],
                       &parts[2], &parts[3], &parts[4], &parts[5]) == 6;
}

bool FindComServerPath(const Guid&, std::u16string& path) {
    path.clear();
    return false;
}

}  // namespace qnd
