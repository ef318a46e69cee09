/*
 * Keeps the item list and the selected index in step, so that the selection is either kNoSelection
 * or the index of an existing item. The program changes the selection silently with SetSelection,
 * while Choose acts for the user and notifies the dialog.
 */
#include "platform/ui/ComboBox.h"

#include <algorithm>

#include "platform/WideChar.h"
#include "platform/ui/UiMessages.h"

namespace qnd {

void ComboBox::Clear() {
    items_.clear();
    selection_ = kNoSelection;
}

int ComboBox::AddItem(std::u16string text, intptr_t data) {
    auto place = items_.end();
    if (sorted_) {
        // upper_bound places a text after those that compare equal to it, so equal texts keep the
        // order they were added in.
        place = std::upper_bound(items_.begin(), items_.end(), text,
                                 [](const std::u16string& added, const Item& item) {
                                     return CompareNoCase(added, item.text) < 0;
                                 });
    }
    const int index = static_cast<int>(place - items_.begin());
    items_.insert(place, Item{std::move(text), data});
    // An insert at or before the selected item moves that item up: with selection 2, an insert at
    // 1 makes it 3. Without a selection, -1 is below every index and stays.
    if (selection_ >= index) {
        ++selection_;
    }
    return index;
}

std::vector<std::u16string> ComboBox::ItemTexts() const {
    std::vector<std::u16string> texts;
    for (const Item& item : items_) {
        texts.push_back(item.text);
    }
    return texts;
}

int ComboBox::FindExact(std::u16string_view text) const {
    const auto found = std::ranges::find(items_, text, &Item::text);
    return found == items_.end() ? kNoSelection : static_cast<int>(found - items_.begin());
}

std::optional<std::u16string> ComboBox::SelectedText() const {
    if (!HasSelection()) {
        return std::nullopt;
    }
    return items_[selection_].text;
}

void ComboBox::SetSelection(int index) {
    selection_ = index >= 0 && index < Count() ? index : kNoSelection;
}

bool ComboBox::Choose(int index) {
    // A text that FindExact does not know arrives as kNoSelection and is refused by the index
    // test.
    if (!IsEnabled() || index < 0 || index >= Count()) {
        return false;
    }
    selection_ = index;
    Notify(kSelectionChanged);
    return true;
}

}  // namespace qnd
