#include "framework/util/HexText.h"

#include "framework/util/StringFormat.h"
#include "platform/TextConversion.h"
#include "platform/WideChar.h"

namespace qnd {

namespace {

// Formats into a narrow string first, so one char format serves both string types; the wide
// variant converts the finished text once.
template <typename StringT>
int AppendEachByte(StringT& text, const void* bytes, int count, const char* format) {
    text.clear();
    std::string narrow;
    const auto* data = static_cast<const uint8_t*>(bytes);
    for (int i = 0; i < count; ++i) {
        AppendFormatA(narrow, format, data[i]);
    }
    if constexpr (std::is_same_v<StringT, std::string>) {
        text = std::move(narrow);
    } else {
        text = Utf8ToWide(narrow);
    }
    // A negative count skips the loop and is reported as 0.
    return count > 0 ? count : 0;
}

template <typename CharT>
std::basic_string<CharT> KeepHexDigits(std::basic_string_view<CharT> text) {
    std::basic_string<CharT> digits;
    for (CharT c : text) {
        using Unsigned = std::make_unsigned_t<CharT>;
        // Going through the unsigned type keeps a char above 0x7F from being sign-extended: 0xE4
        // becomes 0x00E4, not 0xFFE4.
        if (IsHexDigit(static_cast<char16_t>(static_cast<Unsigned>(c)))) {
            digits += ToLowerAscii(c);
        }
    }
    return digits;
}

}  // namespace

std::u16string DigestToHex(const uint8_t (&digest)[16]) {
    std::u16string text;
    for (uint8_t byte : digest) {
        AppendFormatW(text, u"%02x", byte);
    }
    return text;
}

int BytesToHexA(std::string& text, const void* bytes, int count) {
    return AppendEachByte(text, bytes, count, "%02X");
}
int BytesToHexW(std::u16string& text, const void* bytes, int count) {
    return AppendEachByte(text, bytes, count, "%02X");
}
// Digits of neighbouring bytes run together: 01 1A and 11 0A both give "11a".
int BytesToHexCompactA(std::string& text, const void* bytes, int count) {
    return AppendEachByte(text, bytes, count, "%x");
}
int BytesToHexCompactW(std::u16string& text, const void* bytes, int count) {
    return AppendEachByte(text, bytes, count, "%x");
}

bool IsHexDigit(char16_t c) {
    return HexDigitValue(c) >= 0;
}

int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    const char16_t lower = ToLowerAscii(c);
    return lower >= u'a' && lower <= u'f' ? lower - u'a' + 10 : -1;
}

std::string KeepHexDigitsA(std::string_view text) {
    return KeepHexDigits(text);
}
std::u16string KeepHexDigitsW(std::u16string_view text) {
    return KeepHexDigits(text);
}

size_t HexToBytes(std::u16string_view text, uint8_t* buffer, size_t* length, bool filter) {
    if (length == nullptr) {
        return 0;
    }
    std::u16string digits = filter ? KeepHexDigitsW(text) : std::u16string(text);
    // Padding comes after the filter, so only kept digits count: "ABC" becomes "0ABC" and gives 0A
    // BC.
    if (digits.size() % 2 != 0) {
        digits.insert(digits.begin(), u'0');
    }
    // Read before *length is overwritten with the pair count; a null buffer turns the call into a
    // pure size query.
    const size_t capacity = buffer == nullptr ? 0 : *length;
    if (capacity > 0) {
        buffer[0] = 0;
    }
    size_t stored = 0;
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexDigitValue(digits[i]);
        const int low = HexDigitValue(digits[i + 1]);
        // Bytes stored before the bad digit stay in the buffer, so the returned 0 is what tells
        // the caller to ignore them.
        if (high < 0 || low < 0) {
            return 0;
        }
        // A full buffer does not end the loop, so the remaining digits are still checked. "010203"
        // with room for two bytes returns 2 and sets *length to 3.
        if (stored < capacity) {
            buffer[stored++] = static_cast<uint8_t>(high << 4 | low);
        }
    }
    *length = digits.size() / 2;
    return stored;
}

size_t HexToBytesA(std::string_view utf8Text, uint8_t* buffer, size_t* length, bool filter) {
    return HexToBytes(Utf8ToWide(utf8Text), buffer, length, filter);
}

}  // namespace qnd
