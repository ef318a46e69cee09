#include "platform/TextConversion.h"

#include <utility>

#include "platform/AnsiCodePage.h"

namespace qnd {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// The allowed range of the byte after a lead byte, which rules out overlong forms, encoded
// surrogates and values above U+10FFFF at the first byte that shows them.
std::pair<unsigned char, unsigned char> SecondByteRange(unsigned char lead) {
    switch (lead) {
        case 0xE0:
            return {0xA0, 0xBF};
        case 0xED:
            return {0x80, 0x9F};
        case 0xF0:
            return {0x90, 0xBF};
        case 0xF4:
            return {0x80, 0x8F};
        default:
            return {0x80, 0xBF};
    }
}

// Decodes one UTF-8 sequence at text[pos] and advances pos past it; an invalid sequence gives
// one U+FFFD for its longest valid-looking prefix, as the Unicode standard recommends.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    size_t extra = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07;
    } else {
        return kReplacementCharacter;
    }
    auto [low, high] = SecondByteRange(lead);
    for (size_t i = 0; i < extra; ++i) {
        if (pos >= text.size()) {
            return kReplacementCharacter;
        }
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < low || byte > high) {
            return kReplacementCharacter;
        }
        cp = (cp << 6) | (byte & 0x3F);
        ++pos;
        low = 0x80, high = 0xBF;
    }
    return cp;
}

// Decodes one code point from UTF-16 at text[pos]; a lone surrogate gives U+FFFD.
char32_t DecodeUtf16(std::u16string_view text, size_t& pos) {
    const char16_t unit = text[pos++];
    if (IsHighSurrogate(unit) && pos < text.size() && IsLowSurrogate(text[pos])) {
        const char16_t low = text[pos++];
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00);
    }
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
        return kReplacementCharacter;
    }
    return unit;
}

}  // namespace

std::string WideToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        AppendUtf8(out, DecodeUtf16(text, pos));
    }
    return out;
}

std::string WideToUtf8(const char16_t* text) {
    return text == nullptr ? std::string() : WideToUtf8(std::u16string_view(text));
}

std::u16string Utf8ToWide(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        AppendUtf16(out, DecodeUtf8(text, pos));
    }
    return out;
}

std::u16string Utf8ToWide(const char* text) {
    return text == nullptr ? std::u16string() : Utf8ToWide(std::string_view(text));
}

std::string WideToAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t cp = DecodeUtf16(text, pos);
        const auto byte = cp < 0x10000 ? UnitToAnsiByte(static_cast<char16_t>(cp)) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : kAnsiDefaultCharacter;
    }
    return out;
}

std::string WideToAnsi(const char16_t* text) {
    return text == nullptr ? std::string() : WideToAnsi(std::u16string_view(text));
}

std::u16string AnsiToWide(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) {
        out += AnsiByteToUnit(static_cast<uint8_t>(c));
    }
    return out;
}

std::u16string AnsiToWide(const char* text) {
    return text == nullptr ? std::u16string() : AnsiToWide(std::string_view(text));
}

}  // namespace qnd
