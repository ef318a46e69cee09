// Configuration texts may embed script expressions between "{{" and "}}". The translation makes
// one expression of the host's script language: the literal parts quoted and escaped, joined with
// the embedded expressions by "+".
#pragma once

#include <string>
#include <string_view>

namespace qnd {

// False, with the text copied unchanged, when it holds no "{{"; otherwise true with the
// expression. Inside an expression "}}" within a quoted script string does not end it; a lone
// brace at the very end is dropped; an expression left open is closed by the final quote only.
bool TranslateEmbeddedScript(std::u16string_view text, std::u16string& expression);

}  // namespace qnd
