/*
 * Asks for a file name and keeps the OK button in step with the field. An edit notification
 * fetches the text into name_, and EnableOk then judges that member, not the field itself.
 */
#include "console/SaveHtmlNameDialog.h"

#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/UiMessages.h"

namespace qnd {

SaveHtmlNameDialog::SaveHtmlNameDialog(std::u16string initialName)
    : Dialog(u"Save HTML"), name_(std::move(initialName)) {}

void SaveHtmlNameDialog::CreateControls() {
    AddControl<Label>(Control::kNoId, u"Enter name of file");
    AddControl<EditControl>(kHtmlNameEditId);
    AddControl<Button>(kIdOk, u"OK");
    AddControl<Button>(kIdCancel, u"Cancel");
}

bool SaveHtmlNameDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    // Sets the button for the initial name, before any edit notification has come.
    EnableOk();
    return true;
}

void SaveHtmlNameDialog::DoDataExchange(DataExchange& exchange) {
    exchange.Text(kHtmlNameEditId, name_, kNameLimit);
}

void SaveHtmlNameDialog::OnCommand(int id, uint16_t code) {
    // Other commands, the OK and Cancel buttons among them, go to the base class.
    if (id == kHtmlNameEditId && code == kEditChanged) {
        OnNameChange();
    } else {
        Dialog::OnCommand(id, code);
    }
}

void SaveHtmlNameDialog::OnNameChange() {
    // Must come before EnableOk, which would otherwise judge the previous name.
    UpdateData(true);
    EnableOk();
}

void SaveHtmlNameDialog::EnableOk() {
    Item<Button>(kIdOk).Enable(!name_.empty());
}

}  // namespace qnd
