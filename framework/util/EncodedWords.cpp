/*
 * Turns a raw header field into UTF-16 in one pass from left to right. DecodeHeaderText looks for
 * each "=?" and hands it to ReadEncodedWord, which checks the word's shape, finds its charset,
 * decodes base64 or quoted text to bytes and converts those. A failed step gives nullopt; the
 * opening is then kept as plain text and the scan goes on right behind it, so later words are
 * still found.
 */
#include "framework/util/EncodedWords.h"

#include <openssl/evp.h>

#include <optional>

#include "framework/util/TextConversion.h"
#include "platform/WideChar.h"

namespace qnd {
namespace {

constexpr std::string_view kWordOpen = "=?";
constexpr std::string_view kWordClose = "?=";
// Longer charset names are not ones we know.
constexpr size_t kMaxCharsetChars = 40;

enum class Charset { Utf8, Latin1, Windows1252 };

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsAllBlank(std::string_view text) {
    for (const char c : text) {
        if (!IsBlank(c)) {
            return false;
        }
    }
    return true;
}

std::optional<Charset> CharsetOf(std::string_view name) {
    // A language after "*" does not change the charset.
    name = name.substr(0, name.find('*'));
    std::string lower(name);
    for (char& c : lower) {
        c = ToLowerAscii(c);
    }
    if (lower == "utf-8" || lower == "utf8") {
        return Charset::Utf8;
    }
    // US-ASCII is a subset of ISO-8859-1, so both share one conversion.
    if (lower == "us-ascii" || lower == "iso-8859-1" || lower == "iso8859-1" || lower == "latin1" ||
        lower == "iso_8859-1") {
        return Charset::Latin1;
    }
    if (lower == "windows-1252" || lower == "cp1252") {
        return Charset::Windows1252;
    }
    return std::nullopt;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) {
        return std::nullopt;
    }
    // The block decoder counts the padding as bytes.
    size_t padding = 0;
    // "TQ==" decodes to 3 bytes, of which 2 are padding, leaving "M". Stopping at 2 keeps the
    // subtraction below from going under zero, as a decoded group has 3 bytes.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && padding < 2; --i) {
        ++padding;
    }
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// "=XX" is a byte, "_" a space; a "=" without two hex digits stays as it is.
std::string DecodeQuoted(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            bytes += ' ';
        } else if (text[i] == '=' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // "=E9" gives 14 * 16 + 9 = 233. The index then skips the two digits, and the loop
            // steps past the "=".
            bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

std::u16string ToWide(std::string_view bytes, Charset charset) {
    switch (charset) {
        case Charset::Utf8:
            return Utf8ToWide(bytes);
        case Charset::Windows1252:
            return AnsiToWide(bytes);
        case Charset::Latin1:
            break;
    }
    std::u16string text;
    for (const char c : bytes) {
        // ISO-8859-1 bytes equal their code points. Without the unsigned step a negative char
        // would be sign-extended, and byte E9 would become U+FFE9.
        text += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    return text;
}

struct EncodedWord {
    std::u16string text;
    size_t end;  // just after its "?="
};

// The encoded word that starts at start, when it is one we can read.
std::optional<EncodedWord> ReadEncodedWord(std::string_view raw, size_t start) {
    // For "=?utf-8?Q?a_b?=" at 0 the charset is 2 to 7, the encoding letter is at 8, the text is
    // 10 to 13 and the end is 15.
    const size_t charsetStart = start + kWordOpen.size();
    const size_t charsetEnd = raw.find('?', charsetStart);
    // The size test comes before the read two places on; the encoding must be a single letter
    // between two question marks.
    if (charsetEnd == std::string_view::npos || charsetEnd == charsetStart ||
        charsetEnd - charsetStart > kMaxCharsetChars || charsetEnd + 2 >= raw.size() ||
        raw[charsetEnd + 2] != '?') {
        return std::nullopt;
    }
    const size_t textStart = charsetEnd + 3;
    // Searching from the text's first character keeps the "?" before it out of the match, so
    // quoted text may begin with "=", as in "=?utf-8?Q?=41?=".
    const size_t textEnd = raw.find(kWordClose, textStart);
    if (textEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view text = raw.substr(textStart, textEnd - textStart);
    // A blank or a "?" inside means that the closing mark found does not belong to this opening.
    for (const char c : text) {
        if (IsBlank(c) || c == '?') {
            return std::nullopt;
        }
    }
    const auto charset = CharsetOf(raw.substr(charsetStart, charsetEnd - charsetStart));
    if (!charset) {
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    switch (raw[charsetEnd + 1]) {
        case 'B':
        case 'b':
            bytes = DecodeBase64(text);
            break;
        case 'Q':
        case 'q':
            bytes = DecodeQuoted(text);
            break;
        // An unknown encoding letter leaves bytes unset, which refuses the word.
        default:
            break;
    }
    if (!bytes) {
        return std::nullopt;
    }
    return EncodedWord{ToWide(*bytes, *charset), textEnd + kWordClose.size()};
}

}  // namespace

std::u16string DecodeHeaderText(std::string_view raw) {
    std::u16string decoded;
    size_t position = 0;
    bool afterWord = false;
    while (position < raw.size()) {
        const size_t start = raw.find(kWordOpen, position);
        if (start == std::string_view::npos) {
            decoded += Utf8ToWide(raw.substr(position));
            break;
        }
        const std::optional<EncodedWord> word = ReadEncodedWord(raw, start);
        if (!word) {
            // Copies up to and including the "=?", so each round moves forward by at least two
            // characters.
            decoded += Utf8ToWide(raw.substr(position, start + kWordOpen.size() - position));
            position = start + kWordOpen.size();
            afterWord = false;
            continue;
        }
        const std::string_view between = raw.substr(position, start - position);
        // Blanks are dropped just between two decoded words: "=?utf-8?Q?a?= =?utf-8?Q?b?=" gives
        // "ab", but "x =?utf-8?Q?b?=" gives "x b".
        if (!afterWord || !IsAllBlank(between)) {
            decoded += Utf8ToWide(between);
        }
        decoded += word->text;
        position = word->end;
        afterWord = true;
    }
    return decoded;
}

}  // namespace qnd
