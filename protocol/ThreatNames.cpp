/*
 * Looks up a numeric code from the engine in a fixed table and gives back its name. Types and
 * levels have a table each and share one search, NameOf, which works for both enums. The names are
 * string literals, so a returned pointer stays valid and must not be freed.
 */
#include "protocol/ThreatNames.h"

#include <algorithm>
#include <iterator>

#include "protocol/ScanCodes.h"

namespace qnd {

namespace {

template <typename Code>
struct CodeName {
    Code code;
    const char* name;
};

constexpr CodeName<ThreatType> kTypeNames[] = {
    {ThreatType::Virus, "virus"},
    {ThreatType::Trojan, "trojan"},
    {ThreatType::Malware, "malware"},
    {ThreatType::Adware, "adware"},
    {ThreatType::Pornware, "pornware"},
    {ThreatType::Riskware, "riskware"},
    {ThreatType::Unknown, "unknown"},
    {ThreatType::XFiles, "xfiles"},
    {ThreatType::Scareware, "scareware"},
    {ThreatType::Rootkit, "rootkit"},
    {ThreatType::Undetected, "undetected"},
    {ThreatType::Attack, "attack"},
    {ThreatType::Registry, "registry"},
    {ThreatType::SuspiciousActivity, "suspicious activity"},
    {ThreatType::VulnerabilityExploit, "vulnerability exploit"},
    {ThreatType::Phishing, "phishing"},
    {ThreatType::Attachment, "attachment"},
    {ThreatType::Urgent, "urgent"},
};

constexpr CodeName<ThreatLevel> kLevelNames[] = {
    {ThreatLevel::High, "high"},
    {ThreatLevel::Medium, "medium"},
    {ThreatLevel::Low, "low"},
    {ThreatLevel::Informational, "informational"},
};

// Count is deduced from the array, so a new table entry is found without a size to update.
template <typename Code, size_t Count>
const char* NameOf(const CodeName<Code> (&names)[Count], uint32_t code) {
    // The codes have gaps, such as 7 followed by 20, so the table is searched and not indexed by
    // code.
    const auto found = std::find_if(std::begin(names), std::end(names), [code](const auto& entry) {
        return static_cast<uint32_t>(entry.code) == code;
    });
    // Level 3, which is high and medium together, equals no entry and gives "Unknown". Type 7 is
    // in its table and gives "unknown" in lower case.
    return found != std::end(names) ? found->name : "Unknown";
}

}  // namespace

const char* GetThreatTypeName(uint32_t type) {
    return NameOf(kTypeNames, type);
}

const char* GetThreatLevelName(uint32_t level) {
    return NameOf(kLevelNames, level);
}

}  // namespace qnd
