/*
 * Cuts URLs at the first question mark and turns query strings into names and values.
 */
#include "framework/util/UrlParts.h"

#include "framework/util/PathText.h"
#include "framework/util/SplitAnyOf.h"
#include "framework/util/UrlEscape.h"

namespace qnd {

std::u16string GetUrlQuery(std::u16string_view url) {
    const size_t mark = url.find(u'?');
    return mark == url.npos ? std::u16string() : std::u16string(url.substr(mark + 1));
}

std::u16string StripQueryAndTrailingSlashes(std::u16string_view url) {
    // Without a question mark find gives npos, and substr then takes the whole URL.
    return StripTrailingPathSeparators(url.substr(0, url.find(u'?')));
}

void ParseQueryString(std::u16string_view query, std::map<std::u16string, std::u16string>& values) {
    for (const std::u16string& piece : SplitAnyOfW(query, u",&")) {
        const size_t equals = piece.find(u'=');
        if (equals == piece.npos) {
            continue;
        }
        std::u16string name = piece.substr(0, equals);
        std::u16string value = piece.substr(equals + 1);
        // Decoded only after splitting, so an escaped "&" or "=" stays part of its name or value.
        // The split is at the first "=": "a=b=c" gives "b=c" for "a".
        FormDecode(name);
        FormDecode(value);
        values.emplace(std::move(name), std::move(value));
    }
}

}  // namespace qnd
