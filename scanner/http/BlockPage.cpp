#include "scanner/http/BlockPage.h"

#include <array>

#include "framework/util/PlaceholderFill.h"
#include "framework/util/TextReplace.h"
#include "platform/TextConversion.h"
#include "platform/XmlEscape.h"
#include "protocol/ScanTexts.h"
#include "protocol/ThreatNames.h"

namespace qnd {

const std::string_view kBuiltInBlockPage =
    "<html><head><title>Blocked</title></head><body><h1>Content Blocked</h1><hr><p>Quendal "
    "AntiVirus for Halvorn has blocked <b>${URL}</b> because it was found to contain the "
    "${THREAT_LEVEL} level ${THREAT_TYPE} threat &quot;${VIRUS}&quot;.</p></body></html>";

namespace {

using Placeholders = std::array<PlaceholderValue, 6>;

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
        // The page has no doctype, and HTML 4 knows no &apos;.
        ReplaceAllA(value, "&apos;", "&#39;");
    }
    return values;
}

}  // namespace

std::string FillBlockPage(std::string_view page, const BlockPageFacts& facts) {
    return FillPlaceholders(page, PlaceholderValues(facts));
}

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
