// Short lower-case names of threat types and levels, for logs and block pages.
#pragma once

#include <cstdint>

namespace qnd {

// "Unknown" for a code the engine does not define.
const char* GetThreatTypeName(uint32_t type);
// Levels are single bits; a combination is "Unknown".
const char* GetThreatLevelName(uint32_t level);

}  // namespace qnd
