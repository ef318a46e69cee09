/*
 * Converts a UTF-16 path to UTF-8 and turns its backslashes into slashes, leaving drive letters
 * and case alone.
 */
#include "platform/NativePath.h"

#include <unicode/unistr.h>

#include <algorithm>

namespace qnd {

std::string ToNativePath(std::u16string_view path) {
    std::string native;
    icu::UnicodeString(path.data(), static_cast<int32_t>(path.size())).toUTF8String(native);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

}  // namespace qnd
