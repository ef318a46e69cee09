/*
 * Checks that threat type and level numbers turn into their fixed names, and that numbers outside
 * the two tables give Unknown.
 */
#include "protocol/ThreatNames.h"

#include <gtest/gtest.h>

#include <string>

namespace qnd {
namespace {

// Type 7 has a lower-case name of its own, unlike the capitalised fallback. The last rows try 0,
// numbers next to known ones, such as 8 and 91, and the largest 32-bit value.
TEST(ThreatNames, TypeNames) {
    const std::pair<uint32_t, std::string> cases[] = {
        {1, "virus"},
        {2, "trojan"},
        {3, "malware"},
        {4, "adware"},
        {5, "pornware"},
        {6, "riskware"},
        {7, "unknown"},
        {20, "xfiles"},
        {21, "scareware"},
        {22, "rootkit"},
        {30, "undetected"},
        {50, "attack"},
        {51, "registry"},
        {52, "suspicious activity"},
        {60, "vulnerability exploit"},
        {70, "phishing"},
        {80, "attachment"},
        {90, "urgent"},
        {0, "Unknown"},
        {8, "Unknown"},
        {91, "Unknown"},
        {0xFFFFFFFF, "Unknown"},
    };
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(GetThreatTypeName(type), name) << type;
    }
}

// A mix of levels has no name: 3, which is 1 and 2 together, gives Unknown, and so does the next
// bit, 16.
TEST(ThreatNames, LevelNamesAreSingleBitsOnly) {
    const std::pair<uint32_t, std::string> cases[] = {
        {1, "high"},    {2, "medium"},  {4, "low"},     {8, "informational"}, {0, "Unknown"},
        {3, "Unknown"}, {5, "Unknown"}, {6, "Unknown"}, {7, "Unknown"},       {16, "Unknown"},
    };
    for (const auto& [level, name] : cases) {
        EXPECT_EQ(GetThreatLevelName(level), name) << level;
    }
}

}  // namespace
}  // namespace qnd
