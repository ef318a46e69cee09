// Escaping text for XML.
#pragma once

#include <string>

namespace qnd {

// & < > " ' and the line feed become entities; a character XML 1.0 does not allow (controls
// other than tab, line feed and carriage return, U+FFFE, U+FFFF, a lone surrogate and, in
// narrow UTF-8 text, a malformed sequence) becomes U+FFFD; everything else, carriage return
// included, stays. So the result is always valid XML text.
void XmlEscapeA(std::string& text);
void XmlEscapeW(std::u16string& text);

}  // namespace qnd
