/*
 * Cuts text into tokens with one file-local function, which construction and appending share, so
 * tokens taken from another object may be cut again at this object's delimiters. Concat, Range and
 * WithoutLast leave the object as it is and return a new one with the same delimiters.
 */
#include "framework/util/StringTokenizer.h"

namespace qnd {

namespace {

std::vector<std::u16string> Split(std::u16string_view text, std::u16string_view delimiters) {
    std::vector<std::u16string> pieces;
    if (delimiters.empty() || text.empty()) {
        return pieces;
    }
    size_t position = 0;
    for (;;) {
        // Delimiters are not skipped at position 0, which yields the empty first token: "/a//b/"
        // gives an empty token, a and b.
        if (position != 0) {
            position = text.find_first_not_of(delimiters, position);
            if (position == std::u16string_view::npos) {
                return pieces;
            }
        }
        const size_t delimiter = text.find_first_of(delimiters, position);
        pieces.emplace_back(text.substr(position, delimiter - position));
        if (delimiter == std::u16string_view::npos) {
            return pieces;
        }
        position = delimiter + 1;
    }
}

}  // namespace

StringTokenizer::StringTokenizer(std::u16string_view text, std::u16string_view delimiters)
    : tokens_(Split(text, delimiters)), delimiters_(delimiters) {}

void StringTokenizer::Append(std::u16string_view text) {
    for (auto& piece : Split(text, delimiters_)) {
        tokens_.push_back(std::move(piece));
    }
}

void StringTokenizer::AppendTokens(const StringTokenizer& other) {
    for (const auto& token : other.tokens_) {
        if (!token.empty()) {
            Append(token);
        }
    }
}

StringTokenizer StringTokenizer::Concat(std::u16string_view text) const {
    return Concat(StringTokenizer(text, delimiters_));
}

StringTokenizer StringTokenizer::Concat(const StringTokenizer& other) const {
    StringTokenizer result(*this);
    result.AppendTokens(other);
    return result;
}

StringTokenizer StringTokenizer::Range(size_t first, size_t last) const {
    StringTokenizer result(u"", delimiters_);
    for (size_t index = first; index <= last && index < tokens_.size(); ++index) {
        // Appending an empty token adds nothing, because Split returns no pieces for empty text;
        // this is how Range drops them.
        result.Append(tokens_[index]);
    }
    return result;
}

StringTokenizer StringTokenizer::WithoutLast() const {
    // With fewer than two tokens, size() - 2 would wrap around to a huge index.
    if (tokens_.size() < 2) {
        return StringTokenizer(u"", delimiters_);
    }
    return Range(0, tokens_.size() - 2);
}

std::u16string StringTokenizer::JoinWith(std::u16string_view separator) const {
    std::u16string joined;
    for (size_t index = 0; index < tokens_.size(); ++index) {
        // Only one character is used because Join passes the whole delimiter set; with
        // PathDelimiters that is the backslash.
        if (index != 0 && !separator.empty()) {
            joined += separator.front();
        }
        joined += tokens_[index];
    }
    return joined;
}

}  // namespace qnd
