// A text field with a caret and a selection, for one line or for a whole document. The user's
// typing replaces the selection, keeps to the length limit and, in a digits-only field, takes
// digits only, then tells the dialog (EN_CHANGE). The program's own changes tell nobody.
#pragma once

#include <cstddef>
#include <string>

#include "platform/ui/Control.h"

namespace qnd {

struct EditStyle {
    bool DigitsOnly = false;
    // Shows every character as '*'.
    bool Masked = false;
};

class EditControl : public Control {
  public:
    EditControl(Dialog& owner, int id, EditStyle style = EditStyle())
        : Control(owner, id, std::u16string()), style_(style) {}

    bool IsMasked() const { return style_.Masked; }
    // What the field shows.
    std::u16string DisplayText() const;

    // 0 means no limit.
    void SetLimit(size_t limit) { limit_ = limit; }
    size_t Limit() const { return limit_; }

    // Replaces the whole text; the caret goes to its end.
    void SetValue(std::u16string text);
    const std::u16string& Value() const { return Text(); }

    // The selection runs from start to end (equal: the caret), clamped to the text.
    void Select(size_t start, size_t end);
    size_t SelectionStart() const { return selectionStart_; }
    size_t SelectionEnd() const { return selectionEnd_; }
    // Inserts at the caret, replacing the selection, within the limit; the caret follows the
    // inserted text. Returns how many characters went in.
    size_t ReplaceSelection(std::u16string_view text);

    // The user's typing at the caret; false, with nothing changed and nobody told, when the
    // field is disabled or takes none of the characters.
    bool Type(std::u16string_view text);
    // The user selecting everything and typing text (empty text clears the field).
    bool TypeOver(std::u16string_view text);

  private:
    std::u16string Accepted(std::u16string_view text) const;

    EditStyle style_;
    size_t limit_ = 0;
    size_t selectionStart_ = 0;
    size_t selectionEnd_ = 0;
};

}  // namespace qnd
