/*
 * Runs each replacement over a working copy, so source stays unchanged and Apply can be repeated.
 */
#include "framework/util/TextSubstitution.h"

#include "framework/util/TextReplace.h"

namespace qnd {

std::u16string TextSubstitution::Apply() {
    result_ = source;
    for (const auto& [key, replacement] : replacements) {
        ReplaceAllW(result_, key, replacement);
    }
    return result_;
}

}  // namespace qnd
