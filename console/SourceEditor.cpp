/*
 * Edits one string through two offsets, anchor and caret, which each method leaves within the
 * text.
 */
#include "console/SourceEditor.h"

#include <algorithm>

namespace qnd {

void SourceEditor::SetText(std::u16string text) {
    text_ = std::move(text);
    anchor_ = 0;
    caret_ = 0;
}

void SourceEditor::Select(size_t start, size_t end) {
    anchor_ = std::min(start, text_.size());
    caret_ = std::min(end, text_.size());
}

void SourceEditor::ReplaceSelection(std::u16string_view text) {
    // The caret may lie before the anchor: anchor 5 and caret 2 replace three units from 2.
    const size_t from = std::min(anchor_, caret_);
    const size_t to = std::max(anchor_, caret_);
    text_.replace(from, to - from, text);
    caret_ = from + text.size();
    anchor_ = caret_;
}

}  // namespace qnd
