#include "outside/engine/SignatureFile.h"

#include <charconv>
#include <vector>

#include "outside/common/WholeFile.h"
#include "outside/engine/StandInEngine.h"

namespace qnd {
namespace {

// The lines are views into the text, which must outlive them. A final line end adds no line:
// "a\nb\n" gives two, but a blank line after it would count as a third.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// A whole field of decimal digits within [low, high].
bool ParseField(std::string_view field, uint32_t low, uint32_t high, uint32_t& value) {
    if (field.empty() || field.front() == '+' || field.front() == '-') {
        return false;
    }
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The number must use up the whole field, so "12a" fails. value may be written even on
    // failure.
    return error == std::errc() && end == field.data() + field.size() && value >= low &&
           value <= high;
}

// "yyyy-mm-dd hh:mm:ss"
bool ParseDate(std::string_view text, EngineBasesInfo& info) {
    // Length and separators are checked first, so the fixed positions below lie within the text:
    // in "2024-05-06 07:08:09" position 5 holds "05", which gives month 5.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return false;
    }
    return ParseField(text.substr(0, 4), 1601, 9999, info.Year) &&
           ParseField(text.substr(5, 2), 1, 12, info.Month) &&
           ParseField(text.substr(8, 2), 1, 31, info.Day) &&
           ParseField(text.substr(11, 2), 0, 23, info.Hour) &&
           ParseField(text.substr(14, 2), 0, 59, info.Minute) &&
           ParseField(text.substr(17, 2), 0, 59, info.Second);
}

}  // namespace

std::optional<EngineBasesInfo> ParseSignatureFile(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    constexpr std::string_view kCount = "count ";
    constexpr std::string_view kDate = "date ";
    if (lines.size() != 3 || lines[0] != kStandInBasesHeading || !lines[1].starts_with(kCount) ||
        !lines[2].starts_with(kDate)) {
        return std::nullopt;
    }
    EngineBasesInfo info{};
    if (!ParseField(lines[1].substr(kCount.size()), 0, UINT32_MAX, info.SignatureCount) ||
        !ParseDate(lines[2].substr(kDate.size()), info)) {
        return std::nullopt;
    }
    return info;
}

std::optional<EngineBasesInfo> ReadSignatureFile(const std::string& databaseFolder) {
    const std::optional<std::string> text =
        ReadWholeFile(std::filesystem::path(databaseFolder) / kStandInSignatureFileName);
    return text ? ParseSignatureFile(*text) : std::nullopt;
}

}  // namespace qnd
