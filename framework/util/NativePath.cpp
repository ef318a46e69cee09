#include "framework/util/NativePath.h"

#include <algorithm>

#include "platform/TextConversion.h"

namespace qnd {

std::string ToNativePath(std::u16string_view path) {
    std::string native = WideToUtf8(path);
    // Multi-byte UTF-8 sequences contain no byte below 0x80, so only real backslashes are
    // replaced.
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

}  // namespace qnd
