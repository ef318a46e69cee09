/*
 * Turns the text a user enters for an item into a 32-bit value and stores it in the variable bound
 * to that item. EnterValue has Parse check the text by the item's kind, then calls OnValueChanged
 * or OnValueRefused, and tells the dialog of a change only. The grid owns its categories and each
 * item owns its children, but bound_ is a plain pointer, so the variable has to live as long as
 * the item is used.
 */
#include "platform/ui/PropertyGrid.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/ui/Dialog.h"

namespace qnd {
namespace {

constexpr std::u16string_view kTrue = u"True";
constexpr std::u16string_view kFalse = u"False";

std::u16string NumberText(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::optional<int32_t> ParseNumber(std::u16string_view text) {
    std::string narrow;
    for (const char16_t c : text) {
        // Refused before the cast, which could otherwise turn another character into a digit:
        // 0x0131 would narrow to 0x31, the digit '1'.
        if (c > 0x7F) {
            return std::nullopt;
        }
        narrow.push_back(static_cast<char>(c));
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // from_chars takes a leading minus but no plus or leading blank, and the end test refuses
    // leftover text: "-5" gives -5, while "+5" and "5 " give nothing.
    if (narrow.empty() || error != std::errc() || end != narrow.data() + narrow.size()) {
        return std::nullopt;
    }
    return value;
}

PropertyGridItem* FindIn(const std::vector<std::unique_ptr<PropertyGridItem>>& items,
                         std::u16string_view caption) {
    // Each item is compared before its children, so where captions repeat, the first one reached
    // hides the others, even when it is a category.
    for (const auto& item : items) {
        if (item->Caption() == caption) {
            return item.get();
        }
        if (PropertyGridItem* found = FindIn(item->Children(), caption)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

PropertyGridItem::PropertyGridItem(Kind kind, std::u16string caption, int32_t* bound)
    : kind_(kind), caption_(std::move(caption)), bound_(bound) {}

void PropertyGridItem::AddChoice(std::u16string text, int32_t value) {
    choices_.push_back({std::move(text), value});
}

void PropertyGridItem::SetRange(int32_t minimum, int32_t maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

std::u16string PropertyGridItem::ValueText() const {
    // Categories are made without a bound variable and so show an empty value.
    if (bound_ == nullptr) {
        return {};
    }
    switch (kind_) {
        case Kind::Bool:
            return std::u16string(*bound_ != 0 ? kTrue : kFalse);
        case Kind::Enum: {
            const auto choice = std::ranges::find(choices_, *bound_, &Choice::value);
            return choice != choices_.end() ? choice->text : NumberText(*bound_);
        }
        default:
            return NumberText(*bound_);
    }
}

PropertyGridItem& PropertyGridItem::Add(std::unique_ptr<PropertyGridItem> child) {
    children_.push_back(std::move(child));
    // The reference stays valid when more children are added, since a growing vector moves the
    // pointers and not the items.
    return *children_.back();
}

std::optional<int32_t> PropertyGridItem::Parse(std::u16string_view text) const {
    switch (kind_) {
        case Kind::Bool:
            // The match is exact, including case: "true" is refused.
            if (text == kTrue || text == kFalse) {
                return text == kTrue ? 1 : 0;
            }
            return std::nullopt;
        case Kind::Enum: {
            const auto choice = std::ranges::find(choices_, text, &Choice::text);
            // Only a listed choice's text is taken, so the bare number that ValueText shows for an
            // unmatched value is refused unless a choice has it as its text.
            return choice != choices_.end() ? std::optional(choice->value) : std::nullopt;
        }
        case Kind::Number: {
            const std::optional<int32_t> value = ParseNumber(text);
            // Both ends of the range are allowed; until SetRange is called, it spans the whole of
            // int32_t.
            if (!value || *value < minimum_ || *value > maximum_) {
                return std::nullopt;
            }
            return value;
        }
        // A category takes no text, so entering one there ends in OnValueRefused.
        default:
            return std::nullopt;
    }
}

void PropertyGridItem::OnValueChanged(int32_t value) {
    if (bound_ != nullptr) {
        *bound_ = value;
    }
}

PropertyGridItem& PropertyGrid::AddCategory(std::u16string caption) {
    categories_.push_back(std::make_unique<PropertyGridItem>(PropertyGridItem::Kind::Category,
                                                             std::move(caption), nullptr));
    return *categories_.back();
}

PropertyGridItem* PropertyGrid::FindItem(std::u16string_view caption) const {
    return FindIn(categories_, caption);
}

bool PropertyGrid::EnterValue(PropertyGridItem& item, std::u16string_view text) {
    if (!IsEnabled() || item.IsReadOnly()) {
        return false;
    }
    const std::optional<int32_t> value = item.Parse(text);
    if (!value) {
        item.OnValueRefused();
        return false;
    }
    item.OnValueChanged(*value);
    // The item's address travels as an integer, for the handler to cast back. Entering the value
    // the item already has notifies the dialog as well.
    Owner().OnMessage(kMessageGridNotify, kGridValueChanged, reinterpret_cast<intptr_t>(&item));
    return true;
}

bool PropertyGrid::EnterValue(std::u16string_view caption, std::u16string_view text) {
    PropertyGridItem* const item = FindItem(caption);
    // An unknown caption gives false without OnValueRefused, as there is no item to tell.
    return item != nullptr && EnterValue(*item, text);
}

}  // namespace qnd
