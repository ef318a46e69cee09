/*
 * Escapes narrow and wide text through one template that looks up each unit's entity and copies
 * units that have none.
 */
#include "framework/util/XmlEscape.h"

#include <string_view>

namespace qnd {

namespace {

std::string_view EntityFor(char16_t c) {
    switch (c) {
        case u'&':
            return "&amp;";
        case u'<':
            return "&lt;";
        case u'>':
            return "&gt;";
        case u'"':
            return "&quot;";
        case u'\'':
            return "&apos;";
        // A parser turns a literal line feed in an attribute value into a blank; the character
        // reference keeps it.
        case u'\n':
            return "&#xA;";
        default:
            return {};
    }
}

template <typename CharT>
void XmlEscape(std::basic_string<CharT>& text) {
    std::basic_string<CharT> escaped;
    // One pass over the source, so the "&" of an inserted entity is not escaped again.
    for (CharT c : text) {
        const std::string_view entity = EntityFor(static_cast<char16_t>(c));
        if (entity.empty()) {
            escaped += c;
        } else {
            escaped.append(entity.begin(), entity.end());
        }
    }
    text = std::move(escaped);
}

}  // namespace

void XmlEscapeA(std::string& text) {
    XmlEscape(text);
}
void XmlEscapeW(std::u16string& text) {
    XmlEscape(text);
}

}  // namespace qnd
