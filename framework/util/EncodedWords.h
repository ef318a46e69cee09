// Decoding the text of a mail header field: encoded words ("=?charset?B|Q?text?=") in UTF-8,
// US-ASCII, ISO-8859-1 or Windows-1252 become their characters; other text is read as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace qnd {

// What cannot be decoded (an unknown charset, bad base64) stays as it was written. White space
// between two adjacent encoded words is dropped; malformed UTF-8 becomes U+FFFD.
std::u16string DecodeHeaderText(std::string_view raw);

}  // namespace qnd
