/*
 * Replaces text by its percent-encoded or decoded form, built aside first. Encoding escapes each
 * byte outside a fixed set, "%" among them, so that decoding can undo it. Decoding goes through
 * UTF-8 and back, and form decoding runs the same decoder after one substitution.
 */
#include "framework/util/UrlEscape.h"

#include <algorithm>
#include <string_view>

#include "framework/util/HexText.h"
#include "framework/util/StringFormat.h"
#include "platform/TextConversion.h"

namespace qnd {

namespace {

bool StaysInUrl(unsigned char c) {
    constexpr std::string_view kMarks = "!$'()*+,-.:=@_";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != '\0' && kMarks.find(static_cast<char>(c)) != kMarks.npos);
}

int HexValue(char c) {
    return HexDigitValue(static_cast<unsigned char>(c));
}

}  // namespace

void UrlEncode(std::string& text) {
    std::string encoded;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (StaysInUrl(byte)) {
            encoded += c;
        } else {
            AppendFormatA(encoded, "%%%02x", byte);
        }
    }
    text = std::move(encoded);
}

void UrlDecode(std::u16string& text) {
    // Escapes stand for UTF-8 bytes, not characters: "%c3%a9" has to become two bytes before they
    // convert to one character.
    const std::string bytes = WideToUtf8(text);
    std::string decoded;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '%' || i + 1 == bytes.size()) {
            decoded += bytes[i];
            continue;
        }
        const int high = HexValue(bytes[i + 1]);
        const int low = i + 2 < bytes.size() ? HexValue(bytes[i + 2]) : -1;
        if (high >= 0 && low >= 0) {
            decoded += static_cast<char>(high << 4 | low);
            i += 2;
        } else {
            // The characters looked at are copied along with the "%", so "%%41" stays whole: the
            // second "%" starts no escape. At the end of the text append takes what is left.
            const size_t take = high >= 0 ? 2 : 1;
            decoded.append(bytes, i, 1 + take);
            i += take;
        }
    }
    text = Utf8ToWide(decoded.c_str());
}

void FormDecode(std::u16string& text) {
    // Must come before decoding, or the plus sign that "%2b" stands for would turn into a blank
    // too.
    std::replace(text.begin(), text.end(), u'+', u' ');
    UrlDecode(text);
}

}  // namespace qnd
