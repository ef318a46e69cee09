// Tests and pattern matches on text: hex text, wildcards and host names within a domain.
#pragma once

#include <string_view>

namespace qnd {

// True for present, non-empty text made only of hex digits and blanks.
bool IsHexText(const char* text);

// Whole-text match where '*' is any run and '?' any one character; without caseSensitive the
// ASCII letters compare folded. A text used up before a '*' that has more pattern after it
// does not match. Runs in time proportional to text length times pattern length.
bool WildcardMatchA(std::string_view text, std::string_view pattern, bool caseSensitive);
bool WildcardMatchW(std::u16string_view text, std::u16string_view pattern, bool caseSensitive);

// A file name against a folder-search pattern: wildcards as above, ASCII letters folded, and a
// name without a dot also matches a pattern ending in ".*" by the part before it ("*.*" takes
// every name), while a pattern ending in "." takes only names without a dot ("*.").
bool FileNameMatches(std::u16string_view name, std::u16string_view pattern);

// Case-insensitive equality, or with allowSubdomain also a name ending in "." and the domain.
bool NameMatchesA(std::string_view name, std::string_view domain, bool allowSubdomain);
bool NameMatchesW(std::u16string_view name, std::u16string_view domain, bool allowSubdomain);

}  // namespace qnd
