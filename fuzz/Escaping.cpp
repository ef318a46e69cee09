// URL, XML and hex escaping of outside text: encoded text decodes to what went in, escaped XML
// parses back to the same text, and hex turns into bytes within the buffer given.
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/util/HexText.h"
#include "framework/util/UrlEscape.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextConversion.h"
#include "platform/XmlEscape.h"

namespace {

using qnd::fuzz::Check;

void CheckUrlRoundTrip(const std::string& text) {
    const std::u16string original = qnd::Utf8ToWide(text);
    std::string encoded = text;
    qnd::UrlEncode(encoded);
    std::u16string decoded = qnd::Utf8ToWide(encoded);
    qnd::UrlDecode(decoded);
    if (qnd::WideToUtf8(original) == text && text.find('\0') == text.npos) {
        Check(decoded == original, "URL-encoded text decodes to itself");
    }
    std::u16string form = original;
    qnd::FormDecode(form);
    std::u16string url = original;
    qnd::UrlDecode(url);
}

void CheckXmlRoundTrip(const std::string& text) {
    std::string escaped = text;
    qnd::XmlEscapeA(escaped);
    std::u16string wide = qnd::Utf8ToWide(text);
    qnd::XmlEscapeW(wide);
    Check(qnd::WideToUtf8(wide) == qnd::WideToUtf8(qnd::Utf8ToWide(escaped)),
          "narrow and wide XML escaping agree");
    const std::string document = "<a v=\"" + escaped + "\">" + escaped + "</a>";
    pugi::xml_document parsed;
    const pugi::xml_parse_result result =
        parsed.load_buffer(document.data(), document.size(),
                           pugi::parse_escapes | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    // What XML cannot carry is replaced, so any text escapes to a document that parses.
    Check(bool(result), "escaped text parses as XML");
    // XML carries characters, and no control character but tab, line feed and carriage return,
    // nor U+FFFE and U+FFFF, so only such valid UTF-8 can read back the same.
    const bool xmlCharacters = std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r';
    });
    const bool noncharacters =
        text.find("\xEF\xBF\xBE") != text.npos || text.find("\xEF\xBF\xBF") != text.npos;
    if (xmlCharacters && !noncharacters && qnd::WideToUtf8(qnd::Utf8ToWide(text)) == text) {
        Check(parsed.child("a").attribute("v").value() == text, "escaped attribute reads back");
        Check(parsed.child("a").text().get() == text, "escaped content reads back");
    }
}

void CheckHex(const std::string& text) {
    uint8_t buffer[64];
    for (const bool filter : {false, true}) {
        size_t length = sizeof buffer;
        const size_t stored = qnd::HexToBytesA(text, buffer, &length, filter);
        Check(stored <= sizeof buffer, "hex stays within the buffer");
        size_t needed = 0;
        qnd::HexToBytesA(text, nullptr, &needed, filter);
    }
    std::string hex;
    qnd::BytesToHexA(hex, text.data(), static_cast<int>(text.size()));
    size_t length = 0;
    qnd::HexToBytesA(hex, nullptr, &length, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckUrlRoundTrip(text);
    CheckXmlRoundTrip(text);
    CheckHex(text);
    return 0;
}
