// The system's ANSI code page: Windows-1252, with '?' as the default character.
#pragma once

#include <cstdint>
#include <optional>

namespace qnd {

inline constexpr char kAnsiDefaultCharacter = '?';

char16_t AnsiByteToUnit(uint8_t byte);

// The byte that holds the unit, or nothing when the code page has none.
std::optional<uint8_t> UnitToAnsiByte(char16_t unit);

}  // namespace qnd
