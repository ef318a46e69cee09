// A name that one of the store's enumeration entries wrote into a buffer. The store reports the
// name's length; a name that reads shorter holds a zero and names nothing that can be opened by
// it, so it is passed over rather than taken as a shorter, different name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qnd {

// The name when the buffer of bufferUnits holds all of the reportedUnits the store wrote.
template <class Char>
std::optional<std::basic_string<Char>> WholeEnumeratedName(const Char* buffer, uint32_t bufferUnits,
                                                           uint32_t reportedUnits) {
    if (reportedUnits >= bufferUnits ||
        std::char_traits<Char>::find(buffer, reportedUnits, Char{}) != nullptr) {
        return std::nullopt;
    }
    return std::basic_string<Char>(buffer, reportedUnits);
}

}  // namespace qnd
