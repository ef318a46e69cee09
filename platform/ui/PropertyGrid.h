// A property grid: categories of items, each item bound to a 32-bit value of its page. When the
// user gives an editable item a new value, the item writes it into the bound value
// (OnValueChanged) and the grid then tells the dialog with kMessageGridNotify, first parameter
// kGridValueChanged and second the item.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace qnd {

inline constexpr uint32_t kMessageGridNotify = 0x2ADF;
inline constexpr uintptr_t kGridValueChanged = 3;

class PropertyGridItem {
  public:
    enum class Kind { Category, Bool, Enum, Number };
    struct Choice {
        std::u16string text;
        int32_t value;
    };

    PropertyGridItem(Kind kind, std::u16string caption, int32_t* bound);
    virtual ~PropertyGridItem() = default;
    PropertyGridItem(const PropertyGridItem&) = delete;
    PropertyGridItem& operator=(const PropertyGridItem&) = delete;

    Kind GetKind() const { return kind_; }
    const std::u16string& Caption() const { return caption_; }
    const std::u16string& Description() const { return description_; }
    void SetDescription(std::u16string description) { description_ = std::move(description); }
    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool IsExpanded() const { return expanded_; }
    void Expand() { expanded_ = true; }

    // Enumeration items offer these.
    void AddChoice(std::u16string text, int32_t value);
    const std::vector<Choice>& Choices() const { return choices_; }
    // Number items take whole numbers in this range only.
    void SetRange(int32_t minimum, int32_t maximum);

    // The bound value as the grid shows it: "True"/"False", the choice's text, or the number;
    // a value that matches no choice shows as that number.
    std::u16string ValueText() const;

    // Adds a child and returns it; the item owns it.
    PropertyGridItem& Add(std::unique_ptr<PropertyGridItem> child);
    const std::vector<std::unique_ptr<PropertyGridItem>>& Children() const { return children_; }

    // The text's value for this item, if the item would take it.
    std::optional<int32_t> Parse(std::u16string_view text) const;

  protected:
    friend class PropertyGrid;
    // Writes the value into the bound variable; overrides add what the item edits besides.
    virtual void OnValueChanged(int32_t value);
    // The user gave a text the item does not take; overrides tell the user why.
    virtual void OnValueRefused() {}

  private:
    Kind kind_;
    std::u16string caption_;
    std::u16string description_;
    int32_t* bound_;
    bool readOnly_ = false;
    bool expanded_ = false;
    std::vector<Choice> choices_;
    int32_t minimum_ = INT32_MIN;
    int32_t maximum_ = INT32_MAX;
    std::vector<std::unique_ptr<PropertyGridItem>> children_;
};

class PropertyGrid : public Control {
  public:
    PropertyGrid(Dialog& owner, int id) : Control(owner, id, std::u16string()) {}

    PropertyGridItem& AddCategory(std::u16string caption);
    const std::vector<std::unique_ptr<PropertyGridItem>>& Categories() const { return categories_; }
    // The first item with this caption, depth first; null when none.
    PropertyGridItem* FindItem(std::u16string_view caption) const;

    // The user entering or choosing text as the item's new value. False, with nothing changed
    // and the dialog not told, when the grid is disabled, the item read-only or the text not a
    // value the item takes (the item hears of that last one).
    bool EnterValue(PropertyGridItem& item, std::u16string_view text);
    bool EnterValue(std::u16string_view caption, std::u16string_view text);

  private:
    std::vector<std::unique_ptr<PropertyGridItem>> categories_;
};

}  // namespace qnd
