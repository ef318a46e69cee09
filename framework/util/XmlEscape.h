// Escaping text for XML.
#pragma once

#include <string>

namespace qnd {

// & < > " ' and the line feed become entities; everything else, carriage return included, stays.
void XmlEscapeA(std::string& text);
void XmlEscapeW(std::u16string& text);

}  // namespace qnd
