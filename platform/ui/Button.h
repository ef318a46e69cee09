// Push buttons, check boxes and radio buttons. A click by the user on an enabled button
// changes its state first and then tells the dialog (BN_CLICKED); a disabled one ignores it.
#pragma once

#include "platform/ui/Control.h"

namespace qnd {

class Button : public Control {
  public:
    Button(Dialog& owner, int id, std::u16string text) : Control(owner, id, std::move(text)) {}

    // The user's click; false when the button is disabled or hidden.
    bool Click();

  protected:
    virtual void OnClicked() {}
};

class CheckBox : public Button {
  public:
    CheckBox(Dialog& owner, int id, std::u16string text) : Button(owner, id, std::move(text)) {}

    bool IsChecked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }

  protected:
    void OnClicked() override { checked_ = !checked_; }

  private:
    bool checked_ = false;
};

// A click checks this button and clears the others of its group: the radio buttons from the
// group's first id up to the next one that starts a group of its own.
class RadioButton : public CheckBox {
  public:
    RadioButton(Dialog& owner, int id, std::u16string text, bool startsGroup)
        : CheckBox(owner, id, std::move(text)), startsGroup_(startsGroup) {}

    bool StartsGroup() const { return startsGroup_; }

  protected:
    void OnClicked() override;

  private:
    bool startsGroup_;
};

}  // namespace qnd
