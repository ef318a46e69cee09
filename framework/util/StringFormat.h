// printf-style formatting with the Windows rules: in a wide format "%s" and "%c" take wide
// arguments and "%S" and "%C" narrow ones (the other way round in a narrow format), "h" forces
// narrow and "l" or "w" wide; for integers "l" is 32-bit and "I64" (or "ll") 64-bit.
// Narrow arguments and results are UTF-8. "%n" is refused. Output grows as needed.
// Every function returns the length of the formatted text, or -1 when the format was refused;
// the target is then left unchanged.
#pragma once

#include <cstdarg>
#include <string>

namespace qnd {

// The buffer is allocated with malloc (length + 1 units, terminated); the caller frees it.
int AllocFormatA(char** out, const char* format, va_list args);
int AllocFormatW(char16_t** out, const char16_t* format, va_list args);

// Replace the target's content with the formatted text.
int VFormatStringA(std::string& target, const char* format, va_list args);
int VFormatStringW(std::u16string& target, const char16_t* format, va_list args);
int FormatStringA(std::string& target, const char* format, ...);
int FormatStringW(std::u16string& target, const char16_t* format, ...);

// Append the formatted text to the target.
int AppendFormatA(std::string& target, const char* format, ...);
int AppendFormatW(std::u16string& target, const char16_t* format, ...);

}  // namespace qnd
