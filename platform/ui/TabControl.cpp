/*
 * Keeps the tabs and their selection, and runs a hook on each accepted click before the dialog is
 * notified.
 */
#include "platform/ui/TabControl.h"

#include "platform/ui/UiMessages.h"

namespace qnd {

int TabControl::AddTab(std::u16string caption) {
    captions_.push_back(std::move(caption));
    if (selection_ < 0) {
        selection_ = 0;
    }
    return Count() - 1;
}

bool TabControl::Click(int index) {
    if (!IsEnabled() || index < 0 || index >= Count()) {
        return false;
    }
    // An override still gets the old tab from Selection() and the new one as its argument.
    OnSelChange(index);
    selection_ = index;
    Notify(kSelectionChanged);
    return true;
}

void TabControl::OnSelChange(int) {}

}  // namespace qnd
