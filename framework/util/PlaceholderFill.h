// Filling "${NAME}" placeholders of a template in one pass, so that no value put in can itself
// be taken for a placeholder.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace qnd {

// A placeholder's name (without "${" and "}") and the text that takes its place.
using PlaceholderValue = std::pair<std::string_view, std::string>;

// The text with every known placeholder replaced; unknown ones and other text stay as they are.
std::string FillPlaceholders(std::string_view text, std::span<const PlaceholderValue> values);

}  // namespace qnd
