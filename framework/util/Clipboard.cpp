/*
 * Reports failure for every text without looking at it.
 */
#include "framework/util/Clipboard.h"

namespace qnd {

bool CopyTextToClipboard(std::u16string_view) {
    return false;
}

}  // namespace qnd
