// The one place where a path text of the components becomes a path for the system calls.
#pragma once

#include <string>
#include <string_view>

namespace qnd {

// UTF-8 with "/" separators: "\\" and "/" both count as separators, so "\opt\qnd\Bases"
// becomes "/opt/qnd/Bases". A lone surrogate becomes U+FFFD.
std::string ToNativePath(std::u16string_view path);

}  // namespace qnd
