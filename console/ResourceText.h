// Text resources of the component: markup templates and HTML pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qnd {

inline constexpr char16_t kMarkupResourceType[] = u"XAML";

// UTF-16 after a byte-order mark FF FE, else UTF-8 up to the first zero byte. False, with the
// text left as it was, when the resource is missing or empty.
bool LoadResourceText(std::u16string& text, std::u16string_view type, uint32_t id);
bool LoadHtmlResourceText(std::u16string& text, uint32_t id);

}  // namespace qnd
