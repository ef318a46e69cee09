#include "framework/util/StringFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/TextConversion.h"

namespace qnd {

namespace {

// Wraps a va_list so it can be handed on by reference and advanced by helpers.
struct ArgCursor {
    // On some platforms va_list is an array type, which would decay to a pointer as a parameter;
    // inside a struct it behaves the same everywhere.
    va_list ap;
};

// For integers Default and Long32 both take an int, since long has 32 bits on Windows. They differ
// for text, where Long32 means a wide argument.
enum class ArgSize { Default, Short, Long32, Long64 };

struct ConversionSpec {
    std::string flags;
    int width = 0;
    std::optional<int> precision;
    ArgSize size = ArgSize::Default;
    char conversion = 0;

    bool LeftAlign() const { return flags.find('-') != std::string::npos; }
    bool ZeroPad() const { return flags.find('0') != std::string::npos && !LeftAlign(); }
};

template <typename CharT>
bool IsDigit(CharT c) {
    return c >= CharT('0') && c <= CharT('9');
}

template <typename CharT>
int ReadNumber(const CharT*& p) {
    int value = 0;
    while (IsDigit(*p)) {
        value = value * 10 + static_cast<int>(*p++ - CharT('0'));
        // Applied at each digit, the cap also keeps the sum from overflowing: the largest next
        // value is 1000000 * 10 + 9. The remaining digits are still consumed.
        if (value > 1000000) {
            value = 1000000;  // an absurd width is capped rather than allocated
        }
    }
    return value;
}

template <typename CharT>
bool StartsWith(const CharT* p, std::string_view prefix) {
    for (char c : prefix) {
        if (*p++ != CharT(c)) {
            return false;
        }
    }
    return true;
}

template <typename CharT>
void ReadSizePrefix(const CharT*& p, ConversionSpec& spec) {
    for (;;) {
        // The longer prefixes are tested first: were a bare 'I' taken from "%I64d", the '6' would
        // be left as the conversion. Prefixes may follow each other, and the last one that sets a
        // size counts.
        if (StartsWith(p, "I64")) {
            spec.size = ArgSize::Long64, p += 3;
        } else if (StartsWith(p, "I32")) {
            spec.size = ArgSize::Long32, p += 3;
        } else if (StartsWith(p, "ll")) {
            spec.size = ArgSize::Long64, p += 2;
        } else if (*p == CharT('I') || *p == CharT('z') || *p == CharT('j') || *p == CharT('t')) {
            spec.size = ArgSize::Long64, ++p;
        } else if (*p == CharT('h')) {
            spec.size = ArgSize::Short, ++p;
        } else if (*p == CharT('l') || *p == CharT('w')) {
            spec.size = ArgSize::Long32, ++p;
        } else if (*p == CharT('L') || *p == CharT('F') || *p == CharT('N')) {
            ++p;
        } else {
            return;
        }
    }
}

// Parses the part of a conversion after '%'; p is left past the conversion character.
template <typename CharT>
std::optional<ConversionSpec> ParseSpec(const CharT*& p, ArgCursor& args) {
    ConversionSpec spec;
    while (*p == CharT('-') || *p == CharT('+') || *p == CharT(' ') || *p == CharT('#') ||
           *p == CharT('0')) {
        spec.flags += static_cast<char>(*p++);
    }
    if (*p == CharT('*')) {
        ++p;
        spec.width = va_arg(args.ap, int);
        // As in C, a negative width means left alignment: -8 becomes 8 with '-'. INT32_MIN has no
        // positive counterpart and gets the cap.
        if (spec.width < 0) {
            spec.flags += '-';
            spec.width = spec.width == INT32_MIN ? 1000000 : -spec.width;
        }
    } else {
        spec.width = ReadNumber(p);
    }
    if (*p == CharT('.')) {
        ++p;
        if (*p == CharT('*')) {
            ++p;
            const int precision = va_arg(args.ap, int);
            if (precision >= 0) {
                spec.precision = precision;
            }
        } else {
            spec.precision = ReadNumber(p);
        }
    }
    ReadSizePrefix(p, spec);
    // The format ended inside the conversion, or a non-ASCII unit stands there. A negative char
    // becomes a large number by the cast, so bytes from 0x80 up are caught too.
    if (*p == 0 || static_cast<uint32_t>(*p) > 0x7F) {
        return std::nullopt;
    }
    spec.conversion = static_cast<char>(*p++);
    return spec;
}

template <typename CharT>
std::basic_string<CharT> Widen(const std::string& ascii) {
    return std::basic_string<CharT>(ascii.begin(), ascii.end());
}

bool IsContinuation(char unit) {
    return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The units of the character at text[at]; reads no further than that character and stops at a
// terminating zero.
size_t CharacterLength(const char* text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Bytes that cannot begin a UTF-8 sequence (0x80 to 0xC1, 0xF5 and up) count as one character
    // each. E2 82 AC gives 3, while E2 followed by 'A' gives 1, because the loop stops at the
    // first byte that is no continuation.
    const size_t expected = lead >= 0xF5   ? 1
                            : lead >= 0xF0 ? 4
                            : lead >= 0xE0 ? 3
                            : lead >= 0xC2 ? 2
                                           : 1;
    size_t length = 1;
    while (length < expected && IsContinuation(text[at + length])) {
        ++length;
    }
    return length;
}

size_t CharacterLength(const char16_t* text, size_t at) {
    // The second unit is looked at only after a high surrogate, which is not zero, so the look
    // ahead ends at the terminator at the latest. A lone surrogate counts as one.
    return IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]) ? 2 : 1;
}

// The units of the first count characters of a zero-terminated text, read no further.
template <typename CharT>
size_t PrefixLength(const CharT* text, size_t count) {
    size_t units = 0;
    for (size_t taken = 0; taken < count && text[units] != 0; ++taken) {
        units += CharacterLength(text, units);
    }
    return units;
}

// Precision and width count characters, so a sequence is never cut and never counted twice.
template <typename CharT>
size_t CharacterCount(const std::basic_string<CharT>& text) {
    size_t count = 0;
    // Runs by size and not to the first zero, so a zero character from "%c" still counts as one.
    for (size_t units = 0; units < text.size(); ++count) {
        units += CharacterLength(text.c_str(), units);
    }
    return count;
}

template <typename CharT>
void AppendPadded(std::basic_string<CharT>& out, const std::basic_string<CharT>& item,
                  const ConversionSpec& spec) {
    const size_t width = static_cast<size_t>(spec.width);
    const size_t length = CharacterCount(item);
    // The comparison guards the unsigned subtraction: width 5 with 3 characters gives 2, width 2
    // gives 0.
    const size_t padding = length < width ? width - length : 0;
    const CharT fill = spec.ZeroPad() ? CharT('0') : CharT(' ');
    if (spec.LeftAlign()) {
        out += item;
        out.append(padding, CharT(' '));
    } else {
        out.append(padding, fill);
        out += item;
    }
}

// The first snprintf call measures, the second writes. The value's type must match the length
// modifier and conversion in cformat, since snprintf reads it as the format says.
std::string CFormat(const std::string& cformat, auto value) {
    const int length = std::snprintf(nullptr, 0, cformat.c_str(), value);
    // 0 is a regular result too, as for the number 0 with "%.0d".
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), cformat.c_str(), value);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Builds a format for the C library with the size prefix replaced by lengthModifier: "%-8I64x"
// becomes "%-8llx". Width and precision are plain numbers here, even when they came from '*'.
std::string CFormatSpec(const ConversionSpec& spec, std::string_view lengthModifier) {
    std::string cformat = "%" + spec.flags;
    if (spec.width > 0) {
        cformat += std::to_string(spec.width);
    }
    if (spec.precision) {
        cformat += '.';
        cformat += std::to_string(*spec.precision);
    }
    cformat += lengthModifier;
    cformat += spec.conversion;
    return cformat;
}

std::string FormatInteger(const ConversionSpec& spec, ArgCursor& args) {
    const bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
    if (spec.size == ArgSize::Long64) {
        const long long value = va_arg(args.ap, long long);
        return isSigned ? CFormat(CFormatSpec(spec, "ll"), value)
                        : CFormat(CFormatSpec(spec, "ll"), static_cast<unsigned long long>(value));
    }
    // Shorter arguments arrive promoted to int. The casts then bring back the range: 70000 with
    // "%hd" prints 4464, -1 with "%hu" prints 65535 and with "%u" 4294967295.
    const int value = va_arg(args.ap, int);
    if (spec.size == ArgSize::Short) {
        return isSigned
                   ? CFormat(CFormatSpec(spec, ""), static_cast<int>(static_cast<short>(value)))
                   : CFormat(CFormatSpec(spec, ""),
                             static_cast<unsigned>(static_cast<unsigned short>(value)));
    }
    return isSigned ? CFormat(CFormatSpec(spec, ""), value)
                    : CFormat(CFormatSpec(spec, ""), static_cast<unsigned>(value));
}

// Pointers print as the Windows run-time prints them: upper-case hex, one digit per nibble.
std::string FormatPointer(const ConversionSpec& spec, ArgCursor& args) {
    const auto value = reinterpret_cast<uintptr_t>(va_arg(args.ap, void*));
    ConversionSpec hex = spec;
    hex.conversion = 'X';
    // Flags and width are left to AppendPadded; a '#' kept here would put "0X" in front. With
    // 8-byte pointers the precision of 16 prints 0x1234 as 0000000000001234.
    hex.flags.clear();
    hex.precision = static_cast<int>(2 * sizeof(void*));
    hex.width = 0;
    return CFormat(CFormatSpec(hex, "ll"), static_cast<unsigned long long>(value));
}

// Whether a "s" or "c" argument is wide, from the engine's own width and the spec.
template <typename CharT>
bool ArgumentIsWide(const ConversionSpec& spec) {
    if (spec.size == ArgSize::Short) {
        return false;
    }
    if (spec.size == ArgSize::Long32) {
        return true;
    }
    // Without a deciding prefix, lower case means the engine's own form and upper case the other:
    // "%s" takes char16_t text in the wide functions and char text in the narrow ones, "%S" the
    // reverse.
    const bool lowerCase = spec.conversion == 's' || spec.conversion == 'c';
    const bool engineIsWide = sizeof(CharT) == 2;
    return lowerCase == engineIsWide;
}

template <typename CharT>
std::basic_string<CharT> ToEngineText(std::u16string_view wide) {
    if constexpr (sizeof(CharT) == 2) {
        return std::u16string(wide);
    } else {
        return WideToUtf8(wide);
    }
}

template <typename CharT>
std::basic_string<CharT> ToEngineText(std::string_view narrow) {
    if constexpr (sizeof(CharT) == 2) {
        return Utf8ToWide(narrow);
    } else {
        return std::string(narrow);
    }
}

// The precision cuts the converted text, so it counts characters whatever the argument's form.
template <typename CharT>
std::basic_string<CharT> FormatText(const ConversionSpec& spec, ArgCursor& args) {
    // The argument is cut to this many characters before the conversion, so no more of it is read
    // than the precision asks for.
    const size_t limit = spec.precision ? static_cast<size_t>(*spec.precision) : SIZE_MAX;
    std::basic_string<CharT> text;
    if (ArgumentIsWide<CharT>(spec)) {
        const auto* wide = va_arg(args.ap, const char16_t*);
        text = wide == nullptr
                   ? Widen<CharT>("(null)")
                   : ToEngineText<CharT>(std::u16string_view(wide, PrefixLength(wide, limit)));
    } else {
        const auto* narrow = va_arg(args.ap, const char*);
        text = narrow == nullptr
                   ? Widen<CharT>("(null)")
                   : ToEngineText<CharT>(std::string_view(narrow, PrefixLength(narrow, limit)));
    }
    // Malformed input can convert to more characters than it was read as.
    text.resize(PrefixLength(text.c_str(), limit));
    return text;
}

template <typename CharT>
std::basic_string<CharT> FormatCharacter(const ConversionSpec& spec, ArgCursor& args) {
    // char and char16_t are both promoted to int in a variable argument list, so one fetch serves
    // both.
    const int value = va_arg(args.ap, int);
    if (ArgumentIsWide<CharT>(spec)) {
        return ToEngineText<CharT>(std::u16string(1, static_cast<char16_t>(value)));
    }
    return ToEngineText<CharT>(std::string(1, static_cast<char>(value)));
}

// Formats one conversion into out; false when the conversion is refused.
template <typename CharT>
bool AppendConversion(std::basic_string<CharT>& out, const ConversionSpec& spec, ArgCursor& args) {
    switch (spec.conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            // Numbers come back already padded by snprintf. Text goes through AppendPadded
            // instead, because the C library counts width in bytes, not characters.
            out += Widen<CharT>(FormatInteger(spec, args));
            return true;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            out += Widen<CharT>(CFormat(CFormatSpec(spec, ""), va_arg(args.ap, double)));
            return true;
        case 'p':
            AppendPadded(out, Widen<CharT>(FormatPointer(spec, args)), spec);
            return true;
        case 's':
        case 'S':
            AppendPadded(out, FormatText<CharT>(spec, args), spec);
            return true;
        case 'c':
        case 'C':
            AppendPadded(out, FormatCharacter<CharT>(spec, args), spec);
            return true;
        default:
            return false;  // "%n" and unknown conversions
    }
}

template <typename CharT>
std::optional<std::basic_string<CharT>> Format(const CharT* format, va_list source) {
    if (format == nullptr) {
        return std::nullopt;
    }
    ArgCursor args;
    // Work on a copy leaves the caller's list where it was and gives va_end below its own match.
    va_copy(args.ap, source);
    std::basic_string<CharT> out;
    bool ok = true;
    for (const CharT* p = format; *p != 0 && ok;) {
        if (*p != CharT('%')) {
            out += *p++;
        } else if (p[1] == CharT('%')) {
            out += CharT('%');
            p += 2;
        } else {
            ++p;
            const auto spec = ParseSpec(p, args);
            ok = spec && AppendConversion(out, *spec, args);
        }
    }
    va_end(args.ap);
    if (!ok) {
        return std::nullopt;
    }
    return out;
}

template <typename CharT>
int AllocFormat(CharT** out, const CharT* format, va_list args) {
    if (out == nullptr) {
        return -1;
    }
    const auto text = Format(format, args);
    if (!text) {
        return -1;
    }
    // It comes from malloc, so the receiver releases the text with free. The out pointer is
    // written only on success, and the size returned leaves out the terminator.
    auto* buffer = static_cast<CharT*>(std::malloc((text->size() + 1) * sizeof(CharT)));
    if (buffer == nullptr) {
        return -1;
    }
    std::memcpy(buffer, text->c_str(), (text->size() + 1) * sizeof(CharT));
    *out = buffer;
    return static_cast<int>(text->size());
}

template <typename CharT>
int VFormatString(std::basic_string<CharT>& target, const CharT* format, va_list args) {
    // The result is complete before target changes, so an argument may point into target, and a
    // refused format leaves it as it was.
    auto text = Format(format, args);
    if (!text) {
        return -1;
    }
    target = std::move(*text);
    return static_cast<int>(target.size());
}

template <typename CharT>
int VAppendFormat(std::basic_string<CharT>& target, const CharT* format, va_list args) {
    const auto text = Format(format, args);
    if (!text) {
        return -1;
    }
    target += *text;
    // Counts the added units alone, not the whole target.
    return static_cast<int>(text->size());
}

}  // namespace

int AllocFormatA(char** out, const char* format, va_list args) {
    return AllocFormat(out, format, args);
}

int AllocFormatW(char16_t** out, const char16_t* format, va_list args) {
    return AllocFormat(out, format, args);
}

int VFormatStringA(std::string& target, const char* format, va_list args) {
    return VFormatString(target, format, args);
}

int VFormatStringW(std::u16string& target, const char16_t* format, va_list args) {
    return VFormatString(target, format, args);
}

int FormatStringA(std::string& target, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Formatting works on a copy, so args is still valid for va_end.
    const int result = VFormatString(target, format, args);
    va_end(args);
    return result;
}

int FormatStringW(std::u16string& target, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = VFormatString(target, format, args);
    va_end(args);
    return result;
}

int AppendFormatA(std::string& target, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = VAppendFormat(target, format, args);
    va_end(args);
    return result;
}

int AppendFormatW(std::u16string& target, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = VAppendFormat(target, format, args);
    va_end(args);
    return result;
}

}  // namespace qnd
