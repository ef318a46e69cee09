// Results of the document and stream calls of the HTML view, with the values the console
// compares them against.
#pragma once

#include <cstdint>

namespace qnd {

using ComResult = int32_t;

inline constexpr ComResult kResultOk = 0;
// Fewer bytes than asked for: the end of a stream.
inline constexpr ComResult kResultFalse = 1;
inline constexpr ComResult kResultFail = static_cast<ComResult>(0x80004005);
inline constexpr ComResult kResultPointer = static_cast<ComResult>(0x80004003);

}  // namespace qnd
