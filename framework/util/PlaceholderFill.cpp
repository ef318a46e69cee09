/*
 * Copies the template from left to right into a new string, swapping known placeholders for their
 * values. Inserted values go only to the output and are never scanned again.
 */
#include "framework/util/PlaceholderFill.h"

namespace qnd {
namespace {

constexpr std::string_view kOpen = "${";
constexpr char kClose = '}';

// The first entry with the name wins; the pointer refers into the caller's values.
const std::string* FindValue(std::span<const PlaceholderValue> values, std::string_view name) {
    for (const auto& [known, value] : values) {
        if (known == name) {
            return &value;
        }
    }
    return nullptr;
}

}  // namespace

std::string FillPlaceholders(std::string_view text, std::span<const PlaceholderValue> values) {
    std::string filled;
    size_t position = 0;
    while (position < text.size()) {
        const size_t open = text.find(kOpen, position);
        // Without an opening, this is npos as well, so one test covers both a missing "${" and a
        // missing "}".
        const size_t close =
            open == std::string_view::npos ? open : text.find(kClose, open + kOpen.size());
        if (close == std::string_view::npos) {
            filled.append(text.substr(position));
            break;
        }
        const std::string* const value =
            FindValue(values, text.substr(open + kOpen.size(), close - open - kOpen.size()));
        if (value == nullptr) {
            // Not one of ours: kept, and the search goes on right after its "${".
            filled.append(text.substr(position, open + kOpen.size() - position));
            // Moving past only the "${" lets a later placeholder be found: in "${a${NAME}" the
            // unknown name is "a${NAME", and the next search starts at "a" and finds "${NAME}".
            position = open + kOpen.size();
            continue;
        }
        filled.append(text.substr(position, open - position));
        filled.append(*value);
        position = close + 1;
    }
    return filled;
}

}  // namespace qnd
