/*
 * Moves values between controls and variables in the direction fixed by saving_. A dialog's
 * DoDataExchange calls the steps in sequence, and each asks Active() first, so one failure stops
 * the rest and the user sees a single prompt. Nothing is rolled back: values saved before the
 * failure stay written. Range tests the variable and not the control, so it has to come after the
 * step that fills that variable.
 */
#include "platform/ui/DataExchange.h"

#include <charconv>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogMessageBox.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/UiMessages.h"

namespace qnd {
namespace {

// Copies each char to one char16_t, which is right for ASCII only; the callers pass decimal
// digits.
std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string Decimal(uint32_t value) {
    return Widen(std::to_string(value));
}

// Digits only, fitting 32 bits; surrounding blanks are allowed.
std::optional<uint32_t> ParseUnsigned(std::u16string_view text) {
    const size_t first = text.find_first_not_of(u' ');
    const size_t last = text.find_last_not_of(u' ');
    // Empty or all-blank text stops here, because substr throws when it is given npos as its
    // start.
    if (first == std::u16string_view::npos) {
        return std::nullopt;
    }
    std::string digits;
    // Signs and inner blanks are refused: " 42 " gives 42, while "-1" and "4 2" give nothing.
    for (const char16_t c : text.substr(first, last - first + 1)) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        digits.push_back(static_cast<char>(c));
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The digits can still be too large: 4294967296 is one above the uint32_t maximum and gives an
    // out-of-range error.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::u16string NumberRangePrompt(uint32_t minimum, uint32_t maximum) {
    return u"Please enter a number between " + Decimal(minimum) + u" and " + Decimal(maximum) +
           u".";
}

std::u16string TextLengthPrompt(size_t maxLength) {
    return u"Enter no more than " + Widen(std::to_string(maxLength)) + u" characters.";
}

void DataExchange::Fail(std::u16string prompt) {
    ShowDialogMessageBox(std::move(prompt), kMessageBoxOk | kMessageBoxIconExclamation);
    failed_ = true;
}

void DataExchange::Check(int id, int32_t& value) {
    if (!Active()) {
        return;
    }
    CheckBox& box = dialog_.Item<CheckBox>(id);
    if (saving_) {
        value = box.IsChecked() ? 1 : 0;
    } else {
        box.SetChecked(value != 0);
    }
}

void DataExchange::Radio(int firstId, int32_t& value) {
    if (!Active()) {
        return;
    }
    const std::vector<RadioButton*> group = dialog_.RadioGroupOf(firstId);
    for (size_t index = 0; index < group.size(); ++index) {
        // If several buttons are checked, the last one's index is saved. When loading, a value
        // that matches no index, such as -1, clears the whole group.
        if (saving_ && group[index]->IsChecked()) {
            value = static_cast<int32_t>(index);
        }
        if (!saving_) {
            group[index]->SetChecked(static_cast<int32_t>(index) == value);
        }
    }
}

void DataExchange::Text(int id, std::u16string& value, size_t maxLength) {
    if (!Active()) {
        return;
    }
    EditControl& edit = dialog_.Item<EditControl>(id);
    if (maxLength != 0) {
        edit.SetLimit(maxLength);
    }
    if (!saving_) {
        edit.SetValue(value);
        return;
    }
    // The limit set above does not shorten text already in the field, and SetValue does not apply
    // it, so the length is tested again before saving.
    if (maxLength != 0 && edit.Value().size() > maxLength) {
        Fail(TextLengthPrompt(maxLength));
        return;
    }
    value = edit.Value();
}

void DataExchange::UnsignedNumber(int id, uint32_t& value) {
    if (!Active()) {
        return;
    }
    EditControl& edit = dialog_.Item<EditControl>(id);
    if (!saving_) {
        edit.SetValue(Decimal(value));
        return;
    }
    const std::optional<uint32_t> parsed = ParseUnsigned(edit.Value());
    // On failure the variable keeps its old value.
    if (!parsed) {
        Fail(kPromptWholeNumber);
        return;
    }
    value = *parsed;
}

void DataExchange::Range(uint32_t value, uint32_t minimum, uint32_t maximum) {
    if (!Active() || !saving_ || (value >= minimum && value <= maximum)) {
        return;
    }
    Fail(NumberRangePrompt(minimum, maximum));
}

}  // namespace qnd
