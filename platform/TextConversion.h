// Conversions between the UTF-16 text used inside the components and narrow forms.
#pragma once

#include <string>
#include <string_view>

namespace qnd {

// Invalid input (lone surrogates, malformed UTF-8) becomes U+FFFD; null gives the empty text.
std::string WideToUtf8(std::u16string_view text);
std::string WideToUtf8(const char16_t* text);
std::u16string Utf8ToWide(std::string_view text);
std::u16string Utf8ToWide(const char* text);

// The ANSI code page (Windows-1252); a character it cannot hold becomes '?'.
std::string WideToAnsi(std::u16string_view text);
std::string WideToAnsi(const char16_t* text);
std::u16string AnsiToWide(std::string_view text);
std::u16string AnsiToWide(const char* text);

}  // namespace qnd
