#include "scanner/BlockPage.h"

#include <array>
#include <utility>

#include "framework/util/TextConversion.h"
#include "framework/util/XmlEscape.h"
#include "scanner/records/ScanTexts.h"
#include "scanner/records/ThreatNames.h"

namespace qnd {

const std::string_view kBuiltInBlockPage =
    "<html><head><title>Blocked</title></head><body><h1>Content Blocked</h1><hr><p>Quendal "
    "AntiVirus for Halvorn has blocked <b>${URL}</b> because it was found to contain the "
    "${THREAT_LEVEL} level ${THREAT_TYPE} threat &quot;${VIRUS}&quot;.</p></body></html>";

namespace {

constexpr std::string_view kOpen = "${";
constexpr char kClose = '}';

using Placeholders = std::array<std::pair<std::string_view, std::string>, 6>;

Placeholders PlaceholderValues(const BlockPageFacts& facts) {
    Placeholders values = {{
        {"VIRUS", WideToUtf8(facts.Virus)},
        {"URL", WideToUtf8(facts.Url)},
        {"SOURCE", WideToUtf8(facts.Source)},
        {"THREAT_TYPE", GetThreatTypeName(facts.ThreatType)},
        {"THREAT_LEVEL", GetThreatLevelName(facts.ThreatLevel)},
        {"RESULT_TYPE", WideToUtf8(GetResultName(facts.Result))},
    }};
    for (auto& [name, value] : values) {
        XmlEscapeA(value);
    }
    return values;
}

const std::string* FindValue(const Placeholders& values, std::string_view name) {
    for (const auto& [known, value] : values) {
        if (known == name) {
            return &value;
        }
    }
    return nullptr;
}

}  // namespace

std::string FillBlockPage(std::string_view page, const BlockPageFacts& facts) {
    const Placeholders values = PlaceholderValues(facts);
    std::string filled;
    size_t position = 0;
    while (position < page.size()) {
        const size_t open = page.find(kOpen, position);
        const size_t close =
            open == std::string_view::npos ? open : page.find(kClose, open + kOpen.size());
        if (close == std::string_view::npos) {
            filled.append(page.substr(position));
            break;
        }
        const std::string* const value =
            FindValue(values, page.substr(open + kOpen.size(), close - open - kOpen.size()));
        if (value == nullptr) {
            // Not one of ours: kept, and the search goes on right after its "${".
            filled.append(page.substr(position, open + kOpen.size() - position));
            position = open + kOpen.size();
            continue;
        }
        filled.append(page.substr(position, open - position));
        filled.append(*value);
        position = close + 1;
    }
    return filled;
}

// The count must be that of the filled page in bytes, since filling changes the template's length.
HeaderList BlockPageHeaders(size_t pageBytes) {
    HeaderList headers;
    headers.Set(u"Server", u"Quendal AV for Halvorn");
    headers.Set(u"Cache-control", u"no-store, no-cache");
    headers.Set(u"Pragma", u"no-cache");
    headers.Set(u"Content-Type", u"text/html");
    headers.Set(u"Content-Length", Utf8ToWide(std::to_string(pageBytes)));
    return headers;
}

}  // namespace qnd
