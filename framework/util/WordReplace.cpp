/*
 * Replaces words inside a zero-terminated buffer of fixed capacity, carrying the case of the
 * matched text over to the new text. The spelling conversion runs this once for each pair in its
 * table, and the string form works on a temporary buffer that it copies back only after a change.
 * Matches are found anywhere, also inside longer words, so "authorised" is changed by the pair for
 * "authorise".
 */
#include "framework/util/WordReplace.h"

#include <algorithm>
#include <vector>

#include "platform/WideChar.h"

namespace qnd {

namespace {

bool IsUpperLetter(char16_t c) {
    return c >= u'A' && c <= u'Z';
}
bool IsLowerLetter(char16_t c) {
    return c >= u'a' && c <= u'z';
}

// Writes the replacement over the matched text at position, taking the case of each matched
// letter and, for the characters beyond the match, the case the match had throughout.
void WriteReplacement(char16_t* target, std::u16string_view matched,
                      std::u16string_view replacement, bool keepCase) {
    bool sawUpper = false;
    bool sawLower = false;
    const size_t common = std::min(matched.size(), replacement.size());
    for (size_t i = 0; i < common; ++i) {
        if (keepCase && IsUpperLetter(matched[i])) {
            target[i] = ToUpperAscii(replacement[i]);
            sawUpper = true;
        } else if (keepCase && IsLowerLetter(matched[i])) {
            target[i] = ToLowerAscii(replacement[i]);
            sawLower = true;
        } else {
            target[i] = replacement[i];
        }
    }
    for (size_t i = common; i < replacement.size(); ++i) {
        // Reached only when the replacement is longer, so the whole match has been looked at by
        // now. With "kitten" for "cat", "CAT" gives "KITTEN", while "Cat" showed both cases and
        // gives "Kitten" with its last letters as supplied.
        if (keepCase && !sawLower) {
            target[i] = ToUpperAscii(replacement[i]);
        } else if (keepCase && !sawUpper) {
            target[i] = ToLowerAscii(replacement[i]);
        } else {
            target[i] = replacement[i];
        }
    }
}

struct SpellingPair {
    std::u16string_view british, american;
};

constexpr SpellingPair kSpellings[] = {
    {u"licence", u"license"},           {u"authorise", u"authorize"},
    {u"organisation", u"organization"}, {u"authorisation", u"authorization"},
    {u"unauthorised", u"unauthorized"}, {u"initialisation", u"initialization"},
    {u"initialise", u"initialize"},     {u"synchronising", u"synchronizing"},
};

}  // namespace

bool ReplaceWordKeepCase(char16_t* buffer, size_t capacity, std::u16string_view search,
                         std::u16string_view replacement, bool keepCase) {
    size_t length = WideLength(buffer);
    const size_t s = search.size();
    const size_t r = replacement.size();
    if (s == 0 || length < s) {
        return false;
    }
    bool replaced = false;
    size_t p = 0;
    // The current length plus the whole replacement must stay below capacity, which leaves room
    // for the shifted text and its terminator. Once it does not, the loop ends and later matches
    // stay as they are.
    while (length + r < capacity && p + s <= length) {
        if (EqualsNoCase(std::u16string_view(buffer + p, s), search)) {
            // A copy, because moving the tail and writing the replacement overwrite these
            // characters while their case is still needed.
            const std::u16string matched(buffer + p, s);
            if (r >= s) {
                // The tail moves within the same buffer, so a longer replacement needs the copy
                // from the end and a shorter one the copy from the front. The + 1 takes the
                // terminator along.
                std::copy_backward(buffer + p + s, buffer + length + 1,
                                   buffer + length + 1 + (r - s));
            } else {
                std::copy(buffer + p + s, buffer + length + 1, buffer + p + r);
            }
            WriteReplacement(buffer + p, matched, replacement, keepCase);
            // Steps over the inserted text, so a replacement that contains the search text is not
            // matched again.
            p += r;
            length = length + r - s;
            replaced = true;
        } else {
            ++p;
        }
    }
    return replaced;
}

bool ConvertToUsSpelling(char16_t* buffer, size_t capacity) {
    bool changed = false;
    for (const auto& pair : kSpellings) {
        // The |= still makes the call after an earlier change, so all pairs are applied, each to
        // the result of those before it.
        changed |= ReplaceWordKeepCase(buffer, capacity, pair.british, pair.american, true);
    }
    return changed;
}

bool ConvertToUsSpelling(std::u16string& text) {
    const size_t capacity = text.size() * 2;
    // The extra zero unit keeps the buffer terminated even for empty text, where capacity is 0.
    std::vector<char16_t> buffer(capacity + 1, u'\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    const bool changed = ConvertToUsSpelling(buffer.data(), capacity);
    if (changed) {
        text = buffer.data();
    }
    return changed;
}

}  // namespace qnd
