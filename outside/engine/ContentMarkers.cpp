#include "outside/engine/ContentMarkers.h"

#include <charconv>

#include "outside/engine/StandInEngine.h"

namespace qnd {
namespace {

// The fields of every "<marker><field>:<field>;" in the content, each field decimal.
template <typename Number>
std::vector<std::vector<Number>> FindMarkers(std::string_view content, std::string_view marker) {
    std::vector<std::vector<Number>> found;
    // Goes on one byte after the marker's start, not after its ';', so a good marker inside the
    // text of a broken one is still found.
    for (size_t at = content.find(marker); at != std::string_view::npos;
         at = content.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        const size_t end = content.find(';', start);
        // Without a ';' from here on, no later marker can be complete either.
        if (end == std::string_view::npos) {
            break;
        }
        std::vector<Number> fields;
        const char* cursor = content.data() + start;
        const char* last = content.data() + end;
        bool valid = true;
        // "2:5" gives {2, 5}: the first number stops at ':', the second at the end. A letter or an
        // overflowing number drops the whole marker.
        while (valid && cursor < last) {
            Number value{};
            const auto [next, error] = std::from_chars(cursor, last, value);
            valid = error == std::errc() && (next == last || *next == ':');
            fields.push_back(value);
            cursor = next + 1;
        }
        if (valid) {
            found.push_back(std::move(fields));
        }
    }
    return found;
}

}  // namespace

ContentVerdict JudgeContent(std::string_view content) {
    ContentVerdict verdict;
    verdict.FailStart = content.find("QND-STANDIN-FAILSTART;") != std::string_view::npos;
    verdict.LateEvents = content.find("QND-STANDIN-LATEEVENTS;") != std::string_view::npos;
    if (content.find(EicarTestString()) != std::string_view::npos) {
        verdict.Threats.push_back({1, 1, u"EICAR-Test-File"});
    }
    for (const auto& fields : FindMarkers<uint32_t>(content, "QND-STANDIN-THREAT:")) {
        if (fields.size() == 2) {
            verdict.Threats.push_back({fields[0], fields[1], u"StandIn-Threat"});
        }
    }
    verdict.Result = verdict.Threats.empty() ? kStandInResultClean : kStandInResultInfected;
    // Runs after the threats have set the default, so a result marker overrides it; the last
    // usable one wins.
    for (const auto& fields : FindMarkers<int32_t>(content, "QND-STANDIN-RESULT:")) {
        if (fields.size() == 1) {
            verdict.Result = fields[0];
        }
    }
    for (const auto& fields : FindMarkers<uint32_t>(content, "QND-STANDIN-DELAY:")) {
        if (fields.size() == 1) {
            verdict.Delay = std::chrono::milliseconds(fields[0]);
        }
    }
    return verdict;
}

}  // namespace qnd
