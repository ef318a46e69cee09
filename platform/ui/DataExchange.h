// One exchange of values between a dialog's controls and its members, in either direction.
// When saving, a value the control cannot give shows the layer's prompt and fails the
// exchange; the steps after a failure do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qnd {

class Dialog;

// The prompts shown when an exchange fails.
inline constexpr char16_t kPromptWholeNumber[] = u"Please enter a whole number.";
std::u16string NumberRangePrompt(uint32_t minimum, uint32_t maximum);
std::u16string TextLengthPrompt(size_t maxLength);

class DataExchange {
  public:
    DataExchange(Dialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}

    bool Saving() const { return saving_; }
    bool Failed() const { return failed_; }

    // A check box as 0 or 1.
    void Check(int id, int32_t& value);
    // The index of the checked button of the group that starts at firstId; with none checked
    // the value stays as it was.
    void Radio(int firstId, int32_t& value);
    // maxLength 0: no limit; otherwise the field is limited and a longer text refused.
    void Text(int id, std::u16string& value, size_t maxLength = 0);
    void UnsignedNumber(int id, uint32_t& value);
    // When saving: the value must lie in [minimum, maximum].
    void Range(uint32_t value, uint32_t minimum, uint32_t maximum);

  private:
    bool Active() const { return !failed_; }
    void Fail(std::u16string prompt);

    Dialog& dialog_;
    bool saving_;
    bool failed_ = false;
};

}  // namespace qnd
