// The page that answers a blocked HTTP response: its template's placeholders filled with what
// the scan found, and the response headers that go with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/host/HeaderList.h"

namespace qnd {

// The page when neither a script nor a template file gives one.
extern const std::string_view kBuiltInBlockPage;

struct BlockPageFacts {
    std::u16string Virus;
    std::u16string Url;
    std::u16string Source;
    uint32_t ThreatType = 0;
    uint32_t ThreatLevel = 0;
    int32_t Result = 0;
};

// The UTF-8 page with "${VIRUS}", "${URL}", "${SOURCE}", "${THREAT_TYPE}", "${THREAT_LEVEL}"
// and "${RESULT_TYPE}" replaced in one pass by their HTML-escaped values, so that no value can
// add markup or another placeholder. Other text stays as it is.
std::string FillBlockPage(std::string_view page, const BlockPageFacts& facts);

// Server, cache and type headers, and the page's length in bytes.
HeaderList BlockPageHeaders(size_t pageBytes);

}  // namespace qnd
