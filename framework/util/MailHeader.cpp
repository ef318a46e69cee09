#include "framework/util/MailHeader.h"

#include <algorithm>

#include "platform/TextConversion.h"
#include "platform/WideChar.h"

namespace qnd {
namespace {

// A field name: printable ASCII without a colon.
bool IsFieldName(std::string_view name) {
    // Bytes from 0x80 up fail one of the two comparisons whether char is signed or not. The colon
    // needs no test here because Read() cuts the name at the first one.
    return !name.empty() && std::ranges::all_of(name, [](char c) { return c > ' ' && c < 0x7F; });
}

// Covers the C0 controls, DEL with the C1 controls, and the Unicode line and paragraph separators,
// which would also break a display line.
bool IsControl(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029;
}

bool IsFoldingBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

MailHeader MailHeader::Read(std::string_view message) {
    MailHeader header;
    const bool cut = message.size() > kMaxHeaderBytes;
    const std::string_view block = message.substr(0, kMaxHeaderBytes);
    // The field a continuation line belongs to; none after a line that is no field.
    bool inField = false;
    size_t position = 0;
    while (position < block.size()) {
        size_t end = block.find('\n', position);
        if (end == std::string_view::npos) {
            // With the message cut, a line without its end may be incomplete. Leaving the loop
            // keeps position at its start, so the check after the loop can look at how it begins.
            if (cut) {
                break;
            }
            // An uncut message may end without a line break, and its last line counts in full.
            end = block.size();
        }
        std::string_view line = block.substr(position, end - position);
        position = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            return header;
        }
        // This test comes after the one for the empty line, so a line of blanks alone continues a
        // field and does not end the header.
        if (IsFoldingBlank(line.front())) {
            if (inField) {
                // The leading blank stays as the separator: "Subject: a" followed by " b" is
                // stored as " a b".
                header.fields_.back().second.append(line);
            }
            continue;
        }
        const size_t colon = line.find(':');
        inField = colon != std::string_view::npos && IsFieldName(line.substr(0, colon));
        if (inField) {
            header.fields_.emplace_back(line.substr(0, colon), line.substr(colon + 1));
        }
    }
    // At the bound, the last field ends only where the next line visibly begins a new one.
    if (cut && inField) {
        const std::string_view rest = block.substr(position);
        // An empty rest leaves open whether a continuation follows, and a blank shows that one
        // does; in both cases the stored value may lack its end, so the field is dropped.
        if (rest.empty() || IsFoldingBlank(rest.front())) {
            header.fields_.pop_back();
        }
    }
    return header;
}

std::optional<std::u16string> MailHeader::Field(std::string_view name) const {
    for (const auto& [known, raw] : fields_) {
        if (known.size() == name.size() && std::ranges::equal(known, name, [](char a, char b) {
                return ToLowerAscii(a) == ToLowerAscii(b);
            })) {
            return SanitizeHeaderText(Utf8ToWide(raw), kMaxValueUnits);
        }
    }
    return std::nullopt;
}

std::u16string SanitizeHeaderText(std::u16string_view text, size_t maxUnits) {
    std::u16string clean;
    for (const char16_t unit : text) {
        if (unit == u'\t') {
            clean += u' ';
        } else if (!IsControl(unit)) {
            clean += unit;
        }
    }
    // Trimming follows the filter, so tabs at the ends, by now spaces, are trimmed as well and
    // removed units do not count toward maxUnits.
    const size_t first = clean.find_first_not_of(u' ');
    if (first == std::u16string::npos) {
        return {};
    }
    clean = clean.substr(first, clean.find_last_not_of(u' ') + 1 - first);
    if (clean.size() > maxUnits) {
        clean.resize(maxUnits);
        // With a bound of 256 and a pair in units 256 and 257, the cut leaves only the high half;
        // dropping it gives 255 units. The empty test covers a bound of 0, where back() would have
        // no unit to return.
        if (!clean.empty() && IsHighSurrogate(clean.back())) {
            clean.pop_back();
        }
    }
    return clean;
}

}  // namespace qnd
