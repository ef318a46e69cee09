// A drop-down list of texts, each with a data value, and at most one selected item. A sorted
// list keeps its items in case-insensitive order whatever order they are added in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace qnd {

class ComboBox : public Control {
  public:
    static constexpr int kNoSelection = -1;

    ComboBox(Dialog& owner, int id, bool sorted)
        : Control(owner, id, std::u16string()), sorted_(sorted) {}

    void Clear();
    // Returns the index where the item went.
    int AddItem(std::u16string text, intptr_t data = 0);

    int Count() const { return static_cast<int>(items_.size()); }
    const std::u16string& ItemText(int index) const { return items_.at(index).text; }
    intptr_t ItemData(int index) const { return items_.at(index).data; }
    std::vector<std::u16string> ItemTexts() const;
    // The index of the item with exactly this text, or kNoSelection.
    int FindExact(std::u16string_view text) const;

    int Selection() const { return selection_; }
    bool HasSelection() const { return selection_ != kNoSelection; }
    std::optional<std::u16string> SelectedText() const;
    // kNoSelection, or an index out of range, clears the selection.
    void SetSelection(int index);

    // The user picking an item; false when the list is disabled or there is no such item.
    bool Choose(int index);
    bool Choose(std::u16string_view text) { return Choose(FindExact(text)); }

  private:
    struct Item {
        std::u16string text;
        intptr_t data;
    };

    bool sorted_;
    std::vector<Item> items_;
    int selection_ = kNoSelection;
};

}  // namespace qnd
