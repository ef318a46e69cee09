// Splitting a text at any of a set of delimiter characters, and joining the pieces again; used
// to rebuild paths so that either slash and a trailing separator all give one clean path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qnd {

// Folder paths are split at either slash and joined again with a backslash.
inline constexpr std::u16string_view PathDelimiters = u"\\/";

class StringTokenizer {
  public:
    // A leading delimiter gives one empty first token, runs of delimiters count as one and
    // trailing ones give nothing; an empty delimiter set gives no tokens.
    StringTokenizer(std::u16string_view text, std::u16string_view delimiters);

    const std::vector<std::u16string>& Tokens() const { return tokens_; }
    void Assign(const StringTokenizer& other) { *this = other; }

    // Appends every piece of the text, the empty first piece included.
    void Append(std::u16string_view text);
    // Appends every non-empty token of the other, split again at the own delimiters.
    void AppendTokens(const StringTokenizer& other);
    StringTokenizer Concat(std::u16string_view text) const;
    StringTokenizer Concat(const StringTokenizer& other) const;
    // The tokens first to last, both included, as far as they exist; empty tokens are dropped.
    StringTokenizer Range(size_t first, size_t last) const;
    StringTokenizer WithoutLast() const;

    // The tokens with the first character of the separator between each two.
    std::u16string JoinWith(std::u16string_view separator) const;
    std::u16string Join() const { return JoinWith(delimiters_); }

  private:
    std::vector<std::u16string> tokens_;
    std::u16string delimiters_;
};

}  // namespace qnd
