// Text written between the double quotes of a string of the host's script language.
#pragma once

#include <string>
#include <string_view>

namespace qnd {

// Appends the character as it is written inside a quoted script string: the control characters
// 7 to 13, quotes, question mark and backslash get their backslash escapes.
void AppendScriptStringChar(std::u16string& out, char16_t character);

// The text escaped for a quoted script string inside an embedded expression, such as a list name
// filled into a template, so that it cannot change the expression. False, leaving the output
// empty, when the text holds a double quote: the translation of embedded expressions follows
// strings by their bare quotes, so no escape of one keeps the expression whole.
bool EscapeScriptStringInExpression(std::u16string_view text, std::u16string& escaped);

}  // namespace qnd
