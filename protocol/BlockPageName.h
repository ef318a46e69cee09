// Which names a block page may have: the pages live beside the component's own libraries, so a
// name from a console or the store must not reach any other file there.
#pragma once

#include <cstddef>
#include <string_view>

namespace qnd {

// The page that answers a result without a usable mapping.
inline constexpr char16_t kDefaultBlockPage[] = u"BlockPage.html";

// The console's name field takes no more; a file name takes at most 255 bytes in UTF-8.
inline constexpr size_t kLongestBlockPageName = 128;
inline constexpr size_t kLongestBlockPageFileName = 255;

// A plain file name ending in ".html" in any letter case, with something before it, no longer
// than the bounds above, and without a path separator, ":", a control character (C0, DEL, C1),
// a noncharacter U+FFFE/U+FFFF or a surrogate without its partner in it, so that the file
// named by its UTF-8 form has exactly this name.
bool IsBlockPageName(std::u16string_view name);

}  // namespace qnd
