/*
 * Runs a set of pages as one dialog, with active_ marking the page that is open. A tab change asks
 * the open page first and then opens the new one, while OK asks it before telling the created
 * pages and ending the dialog. Cancel asks nobody.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/ui/UiMessages.h"

namespace qnd {

PropertySheet::PropertySheet(std::u16string caption, Dialog* parent, size_t firstPage)
    : Dialog(std::move(caption), parent), active_(firstPage) {}

void PropertySheet::AddPage(PropertyPage& page) {
    // Only the address is kept, so the page must outlive its use by the sheet.
    pages_.push_back(&page);
}

std::vector<std::u16string> PropertySheet::TabCaptions() const {
    std::vector<std::u16string> captions;
    for (const PropertyPage* page : pages_) {
        captions.push_back(page->Caption());
    }
    return captions;
}

bool PropertySheet::OnInitDialog() {
    if (pages_.empty()) {
        return false;
    }
    // A first index past the end falls back to page 0: with 3 pages, 5 opens page 0.
    return Open(active_ < pages_.size() ? active_ : 0);
}

bool PropertySheet::Open(size_t index) {
    PropertyPage& page = *pages_.at(index);
    if (!page.Create() || !page.OnSetActive()) {
        return false;
    }
    // The index moves only after the page was created and accepted activation, so a failure leaves
    // the old one.
    active_ = index;
    return true;
}

bool PropertySheet::SelectPage(size_t index) {
    if (HasEnded() || index >= pages_.size()) {
        return false;
    }
    // Clicking the open tab succeeds without asking the page or saving its controls.
    if (index == active_) {
        return true;
    }
    if (!ActivePage().OnKillActive()) {
        return false;
    }
    return Open(index);
}

bool PropertySheet::PressOK() {
    // By default this saves the active page's controls, so it has to come before any OnOK.
    if (HasEnded() || !ActivePage().OnKillActive()) {
        return false;
    }
    for (PropertyPage* page : pages_) {
        if (page->IsCreated()) {
            page->OnOK();
        }
    }
    EndDialog(kIdOk);
    return true;
}

void PropertySheet::PressCancel() {
    if (HasEnded()) {
        return;
    }
    for (PropertyPage* page : pages_) {
        if (page->IsCreated()) {
            page->OnCancel();
        }
    }
    EndDialog(kIdCancel);
}

bool PropertySheet::PressHelp() {
    return !HasEnded() && ActivePage().OnMessage(kMessageHelp, 0, 0) != 0;
}

}  // namespace qnd
