#include "platform/XmlEscape.h"

#include <string_view>

#include "platform/TextConversion.h"

namespace qnd {

namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

std::u16string_view EntityFor(char16_t c) {
    switch (c) {
        case u'&':
            return u"&amp;";
        case u'<':
            return u"&lt;";
        case u'>':
            return u"&gt;";
        case u'"':
            return u"&quot;";
        case u'\'':
            return u"&apos;";
        case u'\n':
            return u"&#xA;";
        default:
            return {};
    }
}

bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

bool IsSurrogatePair(std::u16string_view text, size_t at) {
    return at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
           text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
}

// One unit of the Basic Multilingual Plane that XML 1.0 allows.
bool IsXmlUnit(char16_t unit) {
    return unit == u'\t' || unit == u'\n' || unit == u'\r' ||
           (unit >= 0x20 && unit <= 0xFFFD && !IsSurrogate(unit));
}

}  // namespace

void XmlEscapeA(std::string& text) {
    // Through UTF-16, whose conversion already turns malformed sequences into U+FFFD.
    std::u16string wide = Utf8ToWide(text);
    XmlEscapeW(wide);
    text = WideToUtf8(wide);
}

void XmlEscapeW(std::u16string& text) {
    std::u16string escaped;
    escaped.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsSurrogatePair(text, i)) {
            escaped.append(text, i++, 2);
        } else if (const std::u16string_view entity = EntityFor(c); !entity.empty()) {
            escaped += entity;
        } else {
            escaped += IsXmlUnit(c) ? c : kReplacementCharacter;
        }
    }
    text = std::move(escaped);
}

}  // namespace qnd
