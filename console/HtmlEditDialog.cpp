/*
 * Edits one HTML text: the dialog creates its controls, fills the tabs and toolbar in
 * OnInitDialog, and then handles two kinds of command itself. A tab change switches the toolbar on
 * or off, and a toolbar button's id is turned back into an index into the placeholder list.
 * Placeholders have to be added before OnInitDialog runs, since the toolbar is filled there alone.
 */
#include "console/HtmlEditDialog.h"

#include "platform/ui/Button.h"
#include "platform/ui/UiMessages.h"

namespace qnd {

HtmlEditDialog::HtmlEditDialog(std::u16string html, Dialog* parent)
    : Dialog(u"Edit HTML", parent), html_(std::move(html)) {}

void HtmlEditDialog::CreateControls() {
    AddControl<HtmlEditTabControl>(kHtmlEditTabsId, html_);
    AddControl<Toolbar>(kPlaceholderToolbarId, u"Toolbar");
    AddControl<Button>(kIdOk, u"Save");
    AddControl<Button>(kIdCancel, u"Cancel");
}

bool HtmlEditDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    Tabs().CreateTabs();
    Toolbar& toolbar = PlaceholderToolbar();
    for (size_t i = 0; i < placeholders_.size(); ++i) {
        toolbar.AddButton(kFirstPlaceholderCommand + static_cast<int>(i),
                          placeholders_[i].description);
    }
    toolbar.SetAvailable(true);
    return true;
}

void HtmlEditDialog::OnCommand(int id, uint16_t code) {
    if (code == kButtonClicked && id == kTabChangedCommand) {
        OnTabChanged();
    } else if (code == kButtonClicked && id >= kFirstPlaceholderCommand &&
               id <= kLastPlaceholderCommand) {
        OnPlaceholderCommand(id);
    } else {
        Dialog::OnCommand(id, code);
    }
}

std::u16string HtmlEditDialog::GetHtml() const {
    // Before creation there are no tabs to ask, so the initial text is the answer.
    return IsCreated() ? Tabs().GetText() : html_;
}

void HtmlEditDialog::OnTabChanged() {
    PlaceholderToolbar().SetAvailable(Tabs().SourceActive());
}

void HtmlEditDialog::OnPlaceholderCommand(int command) {
    // Command 203 gives index 3, the fourth placeholder; with three in the list the command is
    // ignored.
    const size_t index = static_cast<size_t>(command - kFirstPlaceholderCommand);
    if (index < placeholders_.size()) {
        Tabs().InsertText(placeholders_[index].placeholder);
    }
}

}  // namespace qnd
