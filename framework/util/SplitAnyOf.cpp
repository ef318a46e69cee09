/*
 * Cuts a text at separator characters and collects the non-empty pieces as owned strings, in order
 * into a vector or sorted and without duplicates into a set.
 */
#include "framework/util/SplitAnyOf.h"

namespace qnd {

namespace {

template <typename CharT, typename Add>
void ForEachPiece(std::basic_string_view<CharT> text, std::basic_string_view<CharT> separators,
                  Add add) {
    // Start moves from piece to piece: for ",a;;b" with ",;" it is 1 for "a", then 4 for "b". A
    // text of separators alone gives no piece; an empty separator set gives the whole text as one.
    for (size_t start = text.find_first_not_of(separators); start != text.npos;) {
        const size_t end = text.find_first_of(separators, start);
        add(text.substr(start, end == text.npos ? text.npos : end - start));
        start = end == text.npos ? end : text.find_first_not_of(separators, end);
    }
}

template <typename CharT>
std::vector<std::basic_string<CharT>> SplitAnyOf(std::basic_string_view<CharT> text,
                                                 std::basic_string_view<CharT> separators) {
    std::vector<std::basic_string<CharT>> pieces;
    ForEachPiece(text, separators, [&](auto piece) { pieces.emplace_back(piece); });
    return pieces;
}

}  // namespace

std::vector<std::string> SplitAnyOfA(std::string_view text, std::string_view separators) {
    return SplitAnyOf(text, separators);
}

std::vector<std::u16string> SplitAnyOfW(std::u16string_view text, std::u16string_view separators) {
    return SplitAnyOf(text, separators);
}

std::set<std::u16string> SplitAnyOfToSet(std::u16string_view text, std::u16string_view separators) {
    std::set<std::u16string> pieces;
    ForEachPiece(text, separators, [&](auto piece) { pieces.emplace(piece); });
    return pieces;
}

}  // namespace qnd
