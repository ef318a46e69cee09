/*
 * Changes the case of text and trims white space at either end. The work is written once in
 * templates over the character type, and the exported functions only choose the narrow or wide
 * form, so both follow the same rules. Apart from the lower-case copy, the caller's string is
 * changed in place.
 */
#include "framework/util/TextCase.h"

#include <algorithm>

#include "platform/WideChar.h"

namespace qnd {

namespace {

template <typename CharT>
void MakeUpper(std::basic_string<CharT>& text) {
    std::transform(text.begin(), text.end(), text.begin(), [](CharT c) { return ToUpperAscii(c); });
}

template <typename CharT>
void MakeLower(std::basic_string<CharT>& text) {
    std::transform(text.begin(), text.end(), text.begin(), [](CharT c) { return ToLowerAscii(c); });
}

template <typename CharT>
bool IsSpace(CharT c) {
    using Unsigned = std::make_unsigned_t<CharT>;
    // Going through the unsigned type first stops a negative char from being sign-extended: byte
    // 0xE9 is tested as 0x00E9, not as 0xFFE9.
    return IsWhiteSpace(static_cast<char16_t>(static_cast<Unsigned>(c)));
}

template <typename CharT>
void TrimLeft(std::basic_string<CharT>& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsSpace<CharT>);
    text.erase(text.begin(), first);
}

template <typename CharT>
void TrimRight(std::basic_string<CharT>& text) {
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsSpace<CharT>);
    // base() is the position just after the last character kept: for "ab  " it is 2. Text of white
    // space alone gives begin(), so all of it goes.
    text.erase(last.base(), text.end());
}

}  // namespace

void MakeUpperA(std::string& text) {
    MakeUpper(text);
}
void MakeUpperW(std::u16string& text) {
    MakeUpper(text);
}
void MakeLowerA(std::string& text) {
    MakeLower(text);
}
void MakeLowerW(std::u16string& text) {
    MakeLower(text);
}

std::u16string ToLowerCopyW(std::u16string_view text) {
    std::u16string copy(text);
    MakeLowerW(copy);
    return copy;
}

void TrimLeftA(std::string& text) {
    TrimLeft(text);
}
void TrimLeftW(std::u16string& text) {
    TrimLeft(text);
}
void TrimRightA(std::string& text) {
    TrimRight(text);
}
void TrimRightW(std::u16string& text) {
    TrimRight(text);
}

}  // namespace qnd
