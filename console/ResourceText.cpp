/*
 * Finds a resource, tells its encoding by its first two bytes and returns it as UTF-16.
 */
#include "console/ResourceText.h"

#include <algorithm>
#include <cstring>

#include "framework/util/FileResource.h"
#include "platform/TextConversion.h"

namespace qnd {

bool LoadResourceText(std::u16string& text, std::u16string_view type, uint32_t id) {
    const std::span<const unsigned char> bytes = FindFileResource(type, id);
    if (bytes.empty()) {
        return false;
    }
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        // An odd last byte is dropped: 7 bytes give (7 - 2) / 2 = 2 units.
        std::u16string wide((bytes.size() - 2) / 2, u'\0');
        // Copied as bytes, since the resource need not be aligned for char16_t.
        std::memcpy(wide.data(), bytes.data() + 2, wide.size() * sizeof(char16_t));
        text = std::move(wide);
        return true;
    }
    const auto zero = std::find(bytes.begin(), bytes.end(), 0);
    text = Utf8ToWide(std::string(bytes.begin(), zero));
    return true;
}

bool LoadHtmlResourceText(std::u16string& text, uint32_t id) {
    return LoadResourceText(text, kHtmlResourceType, id);
}

}  // namespace qnd
