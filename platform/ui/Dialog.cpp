/*
 * Owns the controls and runs the dialog from creation to result. Create makes the controls and
 * then calls OnInitDialog, which by default loads them from the members; DoModal then hands the
 * dialog to the driver. A button's click comes back through OnMessage and OnCommand to OnOK or
 * OnCancel. EndDialog only records the result and a flag, so DoModal returns when the driver does.
 */
#include "platform/ui/Dialog.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ModalDriver.h"
#include "platform/ui/UiMessages.h"

namespace qnd {

Dialog::Dialog(std::u16string title, Dialog* parent) : title_(std::move(title)), parent_(parent) {}

// The controls go first: they point back at the dialog.
Dialog::~Dialog() {
    controls_.clear();
}

bool Dialog::Create() {
    if (created_) {
        return true;
    }
    // Set before the virtual calls below, so a nested Create from one of them returns at once.
    created_ = true;
    CreateHandle();
    CreateControls();
    return OnInitDialog();
}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

int Dialog::DoModal() {
    ended_ = false;
    // This result stands when OnInitDialog refuses or the driver leaves the dialog open.
    result_ = kIdCancel;
    if (!Create()) {
        return result_;
    }
    DriveModalDialog(*this);
    ended_ = true;
    return result_;
}

void Dialog::EndDialog(int result) {
    // The first result wins; later calls are ignored until DoModal clears the flag.
    if (ended_) {
        return;
    }
    ended_ = true;
    result_ = result;
}

bool Dialog::UpdateData(bool saveAndValidate) {
    DataExchange exchange(*this, saveAndValidate);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

Control* Dialog::FindControl(int id) const {
    const auto found = std::ranges::find_if(controls_, [id](const auto& control) {
        // Controls without an id share kNoId, so a search for it finds nothing rather than the
        // first of them.
        return id != Control::kNoId && control->Id() == id;
    });
    return found == controls_.end() ? nullptr : found->get();
}

std::vector<RadioButton*> Dialog::RadioGroupOf(int id) const {
    std::vector<RadioButton*> group;
    bool holdsId = false;
    for (const auto& control : controls_) {
        auto* const radio = dynamic_cast<RadioButton*>(control.get());
        if (radio == nullptr) {
            continue;
        }
        // With radio ids 1 (starts a group), 2, 3 (starts a group) and 4, asking for 2 collects 1
        // and 2 and stops at 3. Asking for 4 drops 1 and 2 at 3 and returns 3 and 4.
        if (radio->StartsGroup()) {
            if (holdsId) {
                break;
            }
            group.clear();
        }
        group.push_back(radio);
        holdsId = holdsId || radio->Id() == id;
    }
    return holdsId ? group : std::vector<RadioButton*>();
}

intptr_t Dialog::OnMessage(uint32_t message, uintptr_t first, intptr_t) {
    switch (message) {
        case kMessageCommand:
            OnCommand(CommandId(first), CommandCode(first));
            return 0;
        case kMessageHelp:
            return OnHelpInfo() ? 1 : 0;
        default:
            return 0;
    }
}

void Dialog::OnCommand(int id, uint16_t code) {
    if (code != kButtonClicked) {
        return;
    }
    if (id == kIdOk) {
        OnOK();
    } else if (id == kIdCancel) {
        OnCancel();
    }
}

void Dialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(kIdOk);
    }
}

void Dialog::OnCancel() {
    EndDialog(kIdCancel);
}

}  // namespace qnd
