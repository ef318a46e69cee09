// Percent-encoding of URL text.
#pragma once

#include <string>

namespace qnd {

// Every byte but letters, digits and !$'()*+,-.:=@_ becomes "%" and two lower-case digits.
void UrlEncode(std::string& text);
// Decodes "%" and two hex digits on the UTF-8 form; malformed sequences stay as they are and a
// decoded zero byte ends the text.
void UrlDecode(std::u16string& text);
// "+" becomes a blank, then UrlDecode.
void FormDecode(std::u16string& text);

}  // namespace qnd
