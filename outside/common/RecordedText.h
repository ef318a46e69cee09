// Copies of call arguments kept for tests in the stand-ins' fixed text buffers.
#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/WideChar.h"

namespace qnd {

// Cut to fit, always terminated; null becomes the empty text.
template <size_t Capacity>
void CopyRecordedText(const char16_t* text, char16_t (&buffer)[Capacity]) {
    const size_t length = std::min(WideLength(text), Capacity - 1);
    std::copy_n(text != nullptr ? text : u"", length, buffer);
    buffer[length] = u'\0';
}

}  // namespace qnd
