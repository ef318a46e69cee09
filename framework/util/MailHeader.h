// The header block of a mail message (up to its first empty line) read for display: folded lines
// joined, values left as written (encoded words stay undecoded) and returned free of control
// characters and line breaks, bounded in length. A header it cannot make sense of gives no fields;
// it never fails. Reading takes time linear in the header's length.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qnd {

class MailHeader {
  public:
    // What is read of a message at most; a field that does not end inside it is left out.
    static constexpr size_t kMaxHeaderBytes = 65536;
    // What a returned value holds at most, in UTF-16 units.
    static constexpr size_t kMaxValueUnits = 256;

    // The header at the start of the message bytes (lines end in CRLF or LF). Give it the whole
    // message, or more than kMaxHeaderBytes of it, so that it can tell whether the last field it
    // reads ends inside the bound.
    static MailHeader Read(std::string_view message);

    // The first field of that name, in any letter case, its bytes read as UTF-8 (malformed ones
    // become U+FFFD) and made display-safe; nothing when there is none.
    std::optional<std::u16string> Field(std::string_view name) const;

  private:
    // Names and unfolded raw values, in order.
    std::vector<std::pair<std::string, std::string>> fields_;
};

// The text as one line for display: tabs become spaces, other control characters (line breaks
// included) go, white space at either end goes, and at most maxUnits remain, never half a
// surrogate pair; a bound of 0 gives the empty text.
std::u16string SanitizeHeaderText(std::u16string_view text, size_t maxUnits);

}  // namespace qnd
