/*
 * A click runs the virtual OnClicked before Notify, and a radio button's override resets its whole
 * group through the owning dialog.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/UiMessages.h"

namespace qnd {

bool Button::Click() {
    if (!IsEnabled() || !IsVisible()) {
        return false;
    }
    OnClicked();
    Notify(kButtonClicked);
    return true;
}

void RadioButton::OnClicked() {
    for (RadioButton* member : Owner().RadioGroupOf(Id())) {
        member->SetChecked(member == this);
    }
}

}  // namespace qnd
