// Which names a block page may have: the pages live beside the component's own libraries, so a
// name from a console or the store must not reach any other file there.
#pragma once

#include <string_view>

namespace qnd {

// The page that answers a result without a usable mapping.
inline constexpr char16_t kDefaultBlockPage[] = u"BlockPage.html";

// A plain file name ending in ".html" in any letter case, with something before it, and no
// path separator, ":" or control character in it.
bool IsBlockPageName(std::u16string_view name);

}  // namespace qnd
