// A text of the console's string table, empty when it has none.
#pragma once

#include <cstdint>
#include <string>

#include "framework/util/StringResource.h"

namespace qnd {

inline std::u16string ConsoleString(uint32_t id) {
    std::u16string text;
    LoadStringResourceW(text, id);
    return text;
}

}  // namespace qnd
