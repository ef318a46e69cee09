// The names the status panel shows for threat types.
#pragma once

#include <cstdint>
#include <string>

namespace qnd {

// "Unknown" for a code the panel does not name.
std::u16string GetThreatTypeDisplayName(uint32_t threatType);

}  // namespace qnd
