// The status panel's page, composed from its markup templates and the console's state.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "console/ConsoleState.h"

namespace qnd {

// The templates' resource ids, in the order the panel loads them.
inline constexpr uint32_t kPageTemplate = 9002;
inline constexpr uint32_t kProgressBarTemplate = 9008;
inline constexpr uint32_t kPanelHeaderTemplate = 9007;
inline constexpr uint32_t kServerStatusTemplate = 9005;
inline constexpr uint32_t kSignatureStatsTemplate = 9006;
inline constexpr uint32_t kThreatPanelTemplate = 9003;
inline constexpr uint32_t kProtocolItemTemplate = 9004;

struct StatusPanelTemplates {
    // By resource id.
    std::map<uint32_t, std::u16string> texts;

    // False, with nothing kept, when one of them is missing.
    bool Load();
    const std::u16string& Text(uint32_t id) const;
};

// "%I64d".
std::u16string FormatInt64(int64_t value);

// The whole page for the state; the caller holds the model's lock when the state is the model's.
std::u16string ComposeStatusPage(const StatusPanelTemplates& templates, const ConsoleState& state);

// One protocol's item: names, bars, counts and percentages by threat type.
std::u16string BuildProtocolItem(const StatusPanelTemplates& templates,
                                 const std::u16string& protocolName,
                                 const std::map<uint32_t, uint32_t>& countsByType,
                                 uint64_t scanned);

}  // namespace qnd
