// The inline text[256] fields of boundary records: 256 UTF-16 units holding at most 255 characters.
#pragma once

#include <cstddef>
#include <string>

namespace qnd {

inline constexpr size_t kHostTextUnits = 256;

// Writes at most 255 units of text into the field and zero-fills the rest; null writes the empty
// text.
void WriteHostText(void* field, const char16_t* text);

// The text held in a field, cut at unit 255 when the field carries no terminator.
std::u16string ReadHostText(const void* field);

}  // namespace qnd
