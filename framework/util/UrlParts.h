// Taking URLs apart and reading their query strings.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace qnd {

// The text after the first "?"; empty when there is none.
std::u16string GetUrlQuery(std::u16string_view url);
// The text before the first "?" without the "/" and "\\" at its end.
std::u16string StripQueryAndTrailingSlashes(std::u16string_view url);

// Pieces between "," and "&" holding "=" give form-decoded names and values; a name already
// in the map keeps its first value.
void ParseQueryString(std::u16string_view query, std::map<std::u16string, std::u16string>& values);

}  // namespace qnd
