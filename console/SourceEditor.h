// The text of the block-page editor's source tab with its caret and selection.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qnd {

class SourceEditor {
  public:
    // Puts the caret at the start with nothing selected.
    void SetText(std::u16string text);
    const std::u16string& Text() const { return text_; }

    // Selects from start to end (either order), each kept within the text; the caret goes to
    // end. Equal ends place the caret.
    void Select(size_t start, size_t end);
    // What typing or pasting does: the selection, or nothing at the caret, is replaced by the
    // text, and the caret follows it.
    void ReplaceSelection(std::u16string_view text);

    size_t Caret() const { return caret_; }

  private:
    std::u16string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
};

}  // namespace qnd
