// UTF-16 character helpers in the manner of the Windows C run-time's wide functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qnd {

// Length of a zero-terminated UTF-16 text; 0 for null.
size_t WideLength(const char16_t* text);

char16_t ToLowerAscii(char16_t c);
char16_t ToUpperAscii(char16_t c);
char ToLowerAscii(char c);
char ToUpperAscii(char c);

// Ordering that folds both sides to lower case first, as _wcsicmp does: <0, 0 or >0.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Blank, tab, line feed, vertical tab, form feed and carriage return, as iswspace in the C locale.
bool IsWhiteSpace(char16_t c);

// Ordering predicate for case-insensitive maps and sets.
struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const {
        return CompareNoCase(a, b) < 0;
    }
};

}  // namespace qnd
