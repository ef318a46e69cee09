/*
 * Edits the text together with its caret and selection. Type and TypeOver act for the user: they
 * check that the field is enabled, pass the text through ReplaceSelection, where Accepted filters
 * and cuts it, and then notify the dialog. SetValue bypasses both the filter and the limit.
 */
#include "platform/ui/EditControl.h"

#include <algorithm>

#include "platform/ui/UiMessages.h"

namespace qnd {

std::u16string EditControl::DisplayText() const {
    return style_.Masked ? std::u16string(Text().size(), u'*') : Text();
}

void EditControl::SetValue(std::u16string text) {
    SetText(std::move(text));
    selectionStart_ = selectionEnd_ = Text().size();
}

void EditControl::Select(size_t start, size_t end) {
    selectionStart_ = std::min(start, Text().size());
    // Clamping to selectionStart_ keeps the end from falling before the start, so the unsigned
    // length computed elsewhere cannot wrap.
    selectionEnd_ = std::clamp(end, selectionStart_, Text().size());
}

std::u16string EditControl::Accepted(std::u16string_view text) const {
    std::u16string accepted;
    for (const char16_t c : text) {
        if (!style_.DigitsOnly || (c >= u'0' && c <= u'9')) {
            accepted.push_back(c);
        }
    }
    if (limit_ != 0) {
        // The selected text is about to go and so frees room: with limit 5 and two of four
        // characters selected, 2 stay and 3 may go in. If what stays already fills the limit,
        // nothing goes in.
        const size_t kept = Text().size() - (selectionEnd_ - selectionStart_);
        accepted.resize(std::min(accepted.size(), limit_ > kept ? limit_ - kept : 0));
    }
    return accepted;
}

size_t EditControl::ReplaceSelection(std::u16string_view text) {
    const std::u16string accepted = Accepted(text);
    std::u16string changed = Text();
    changed.replace(selectionStart_, selectionEnd_ - selectionStart_, accepted);
    SetText(std::move(changed));
    selectionStart_ = selectionEnd_ = selectionStart_ + accepted.size();
    return accepted.size();
}

bool EditControl::Type(std::u16string_view text) {
    if (!IsEnabled()) {
        return false;
    }
    // Read before ReplaceSelection collapses the selection. Typing empty text over a selection is
    // still a change, although no characters go in.
    const bool removesSelection = selectionEnd_ > selectionStart_;
    if (ReplaceSelection(text) == 0 && !removesSelection) {
        return false;
    }
    Notify(kEditChanged);
    return true;
}

bool EditControl::TypeOver(std::u16string_view text) {
    if (!IsEnabled()) {
        return false;
    }
    Select(0, Text().size());
    return Type(text);
}

}  // namespace qnd
