/*
 * Escapes text one character at a time for a quoted script string, refusing a double quote
 * outright when the string sits in an embedded expression.
 */
#include "framework/host/ScriptStringEscape.h"

namespace qnd {

void AppendScriptStringChar(std::u16string& out, char16_t character) {
    static constexpr char16_t kControlEscapes[] = u"abtnvfr";  // for characters 7 to 13
    if (character >= 7 && character <= 13) {
        out += u'\\';
        // Character 10 takes index 3, so a line feed becomes a backslash and n.
        out += kControlEscapes[character - 7];
        return;
    }
    if (character == u'\'' || character == u'?' || character == u'\\' || character == u'"') {
        out += u'\\';
    }
    out += character;
}

bool EscapeScriptStringInExpression(std::u16string_view text, std::u16string& escaped) {
    // Emptied before the text is read, so the text must not be a view of this same string.
    escaped.clear();
    if (text.find(u'"') != std::u16string_view::npos) {
        return false;
    }
    for (const char16_t character : text) {
        AppendScriptStringChar(escaped, character);
    }
    return true;
}

}  // namespace qnd
