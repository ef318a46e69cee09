// Splitting a text at any character of a separator set; empty pieces are dropped.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qnd {

std::vector<std::string> SplitAnyOfA(std::string_view text, std::string_view separators);
std::vector<std::u16string> SplitAnyOfW(std::u16string_view text, std::u16string_view separators);
std::set<std::u16string> SplitAnyOfToSet(std::u16string_view text, std::u16string_view separators);

}  // namespace qnd
