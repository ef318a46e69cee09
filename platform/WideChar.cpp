/*
 * Folds, compares and classifies text one character at a time with fixed ASCII rules, so the
 * locale has no influence. Both orderings share one template, which puts a text before any longer
 * one that it begins.
 */
#include "platform/WideChar.h"

#include <algorithm>

namespace qnd {

size_t WideLength(const char16_t* text) {
    if (text == nullptr) {
        return 0;
    }
    return std::char_traits<char16_t>::length(text);
}

char16_t ToLowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
char16_t ToUpperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}
char ToLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}
char ToUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}

namespace {

// Unsigned is the type the folded characters are compared in. Plain char may be signed, and a byte
// such as 0xE9 would then sort before 'a'. Folding to lower rather than upper case also matters
// for order: '_' (0x5F) sorts before 'A', which is compared as 0x61.
template <typename CharT, typename Unsigned>
int CompareFolded(std::basic_string_view<CharT> a, std::basic_string_view<CharT> b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<Unsigned>(ToLowerAscii(a[i]));
        const auto cb = static_cast<Unsigned>(ToLowerAscii(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    return CompareFolded<char16_t, char16_t>(a, b);
}

int CompareNoCase(std::string_view a, std::string_view b) {
    return CompareFolded<char, unsigned char>(a, b);
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    // Folding never changes a length, so texts of unequal length are settled without walking them.
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool IsWhiteSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

}  // namespace qnd
