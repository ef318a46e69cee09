// Paths are kept with "\" as the separator; the system call gets the native form.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "framework/util/TextConversion.h"

namespace qnd {

inline std::string ToNativePath(std::u16string_view path) {
    std::string native = WideToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

}  // namespace qnd
