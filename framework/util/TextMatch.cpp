/*
 * Answers yes-or-no questions about text without changing it. The wildcard and domain tests are
 * templates shared by the narrow and wide functions, and the file name test adds its rules for
 * dots on top of the wide wildcard match.
 */
#include "framework/util/TextMatch.h"

#include <cstring>
#include <vector>

#include "platform/WideChar.h"

namespace qnd {

namespace {

template <typename CharT>
bool SameCharacter(CharT a, CharT b, bool caseSensitive) {
    return caseSensitive ? a == b : ToLowerAscii(a) == ToLowerAscii(b);
}

// Dynamic programming over the pattern from its end: after handling pattern position j,
// matches[i] tells whether text from i matches the pattern from j.
template <typename CharT>
bool WildcardMatch(std::basic_string_view<CharT> text, std::basic_string_view<CharT> pattern,
                   bool caseSensitive) {
    const size_t n = text.size();
    std::vector<char> matches(n + 1, 0);
    std::vector<char> previous(n + 1, 0);
    // With no pattern left, only the empty rest of the text matches.
    matches[n] = 1;
    for (size_t j = pattern.size(); j-- > 0;) {
        // The row for position j + 1 moves to previous; the old values now in matches are all
        // overwritten below. For "ab" against "*b", the "b" gives the row 0, 1, 0 and the "*" then
        // gives 1, 1, 0, so the text matches.
        matches.swap(previous);
        const CharT p = pattern[j];
        if (p == CharT('*') && j + 1 == pattern.size()) {
            std::fill(matches.begin(), matches.end(), 1);
            continue;
        }
        matches[n] = 0;
        if (p == CharT('*')) {
            char any = 0;
            for (size_t i = n; i-- > 0;) {
                // Going backwards, any gathers whether the rest of the pattern matches from i or
                // from a later character, which is the choice of how much the "*" takes.
                any = any || previous[i];
                matches[i] = any;
            }
        } else {
            for (size_t i = 0; i < n; ++i) {
                const bool same = p == CharT('?') || SameCharacter(text[i], p, caseSensitive);
                matches[i] = same && previous[i + 1];
            }
        }
    }
    return matches[0] != 0;
}

template <typename CharT>
bool NameMatches(std::basic_string_view<CharT> name, std::basic_string_view<CharT> domain,
                 bool allowSubdomain) {
    if (!allowSubdomain || name.size() == domain.size()) {
        return EqualsNoCase(name, domain);
    }
    if (name.size() < domain.size()) {
        return false;
    }
    // The name is longer than the domain here, so the index cannot wrap. "a.example.com" has its
    // dot at 13 - 11 - 1 = 1, while "badexample.com" has a "d" at 2 and fails.
    const size_t dot = name.size() - domain.size() - 1;
    return name[dot] == CharT('.') && EqualsNoCase(name.substr(dot + 1), domain);
}

}  // namespace

bool IsHexText(const char* text) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    // strspn gives the length of the leading run of allowed characters, which equals the full
    // length only if no other character occurs. Blanks alone pass.
    return std::strspn(text, "1234567890ABCDEFabcdef ") == std::strlen(text);
}

bool WildcardMatchA(std::string_view text, std::string_view pattern, bool caseSensitive) {
    return WildcardMatch(text, pattern, caseSensitive);
}

bool WildcardMatchW(std::u16string_view text, std::u16string_view pattern, bool caseSensitive) {
    return WildcardMatch(text, pattern, caseSensitive);
}

bool FileNameMatches(std::u16string_view name, std::u16string_view pattern) {
    const bool hasDot = name.find(u'.') != name.npos;
    // All dots at the end are dropped before matching, so "*." is tried as "*". A pattern of dots
    // alone becomes empty, as npos + 1 wraps to 0, and takes only an empty name.
    if (pattern.ends_with(u'.')) {
        return !hasDot &&
               WildcardMatchW(name, pattern.substr(0, pattern.find_last_not_of(u'.') + 1), false);
    }
    if (pattern.ends_with(u".*") && !hasDot &&
        WildcardMatchW(name, pattern.substr(0, pattern.size() - 2), false)) {
        return true;
    }
    return WildcardMatchW(name, pattern, false);
}

bool NameMatchesA(std::string_view name, std::string_view domain, bool allowSubdomain) {
    return NameMatches(name, domain, allowSubdomain);
}

bool NameMatchesW(std::u16string_view name, std::u16string_view domain, bool allowSubdomain) {
    return NameMatches(name, domain, allowSubdomain);
}

}  // namespace qnd
