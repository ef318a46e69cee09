/*
 * Turns attribute text into numbers, points and thicknesses. The public parsers share Numbers,
 * which is all or nothing: one bad part empties the whole list. Each then goes by the count, and a
 * count that does not fit gives the default value or the caller's fallback.
 */
#include "platform/markup/MarkupGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace qnd::markup {
namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == text.npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Far beyond any page, yet small enough that sums of them stay finite and print in full.
constexpr double kLargestNumber = 1e7;

// Every comma-separated number, or nothing when one is not a number.
std::vector<double> Numbers(std::string_view text) {
    std::vector<double> numbers;
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view part = Trimmed(text.substr(0, comma));
        double value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The number must fill the whole part, so "12px" is refused; an empty part is too, so
        // "1,2," gives nothing.
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
            return {};
        }
        // from_chars accepts "nan", which the clamp would let through; "inf" is accepted as well
        // but becomes 1e7.
        if (std::isnan(value)) {
            return {};
        }
        numbers.push_back(std::clamp(value, -kLargestNumber, kLargestNumber));
        if (comma == text.npos) {
            return numbers;
        }
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

Thickness ParseThickness(std::string_view text) {
    const std::vector<double> n = Numbers(text);
    switch (n.size()) {
        case 1:
            return {n[0], n[0], n[0], n[0]};
        case 2:
            // The pair is repeated: "4,2" gives 4, 2, 4, 2 in the order of the members.
            return {n[0], n[1], n[0], n[1]};
        case 4:
            return {n[0], n[1], n[2], n[3]};
        default:
            return {};
    }
}

Point ParsePoint(std::string_view text) {
    const std::vector<double> n = Numbers(text);
    return n.size() == 2 ? Point{n[0], n[1]} : Point{};
}

double ParseNumber(std::string_view text, double fallback) {
    const std::vector<double> n = Numbers(text);
    // A list is not a number: "1,2" gives the fallback, just as "abc" does.
    return n.size() == 1 ? n[0] : fallback;
}

}  // namespace qnd::markup
