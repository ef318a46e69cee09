// Case conversion and trimming of narrow and wide text, with the C library's default-locale rules.
#pragma once

#include <string>
#include <string_view>

namespace qnd {

// Only the ASCII letters change, in wide text too.
void MakeUpperA(std::string& text);
void MakeUpperW(std::u16string& text);
void MakeLowerA(std::string& text);
void MakeLowerW(std::u16string& text);
std::u16string ToLowerCopyW(std::u16string_view text);

// White space is 9-13 and 32; a byte above 127 never counts.
void TrimLeftA(std::string& text);
void TrimLeftW(std::u16string& text);
void TrimRightA(std::string& text);
void TrimRightW(std::u16string& text);

}  // namespace qnd
