/*
 * Fits the HTML editor to block pages, in two modes chosen by the constructor. Given a page list,
 * it treats the page as new: OK first asks for a name, checks it against that list, and only then
 * saves. Given just the text, OK saves at once. In both modes the dialog ends when the save
 * function returns true, or when there is none.
 */
#include "console/BlockPageEditDialog.h"

#include <cstdint>

#include "console/NewBlockPageName.h"
#include "console/ResourceMessageBox.h"
#include "console/SaveHtmlNameDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiMessages.h"
#include "protocol/ScanTexts.h"

namespace qnd {
namespace {

constexpr char16_t kNewPageName[] = u"NewPage.html";

constexpr uint32_t kSaveAsString = 77;
constexpr uint32_t kPageExistsString = 78;
constexpr uint32_t kOverwriteQuestionString = 79;
constexpr uint32_t kWarningString = 80;

struct PlaceholderDefinition {
    const char16_t* placeholder;
    uint32_t descriptionString;
};

constexpr PlaceholderDefinition kPlaceholders[] = {
    {u"${VIRUS}", 71},       {u"${URL}", 72},          {u"${SOURCE}", 73},
    {u"${THREAT_TYPE}", 74}, {u"${THREAT_LEVEL}", 75}, {u"${RESULT_TYPE}", 76},
};

}  // namespace

BlockPageEditDialog::BlockPageEditDialog(const BlockPageList& pages, std::u16string html,
                                         Dialog* parent, SaveBlockPageText save)
    : HtmlEditDialog(std::move(html), parent), newPage_(true), save_(std::move(save)) {
    pages_.Folder = pages.Folder;
    pages_.Pages.AssignFrom(pages.Pages);
    AddPlaceholders();
}

BlockPageEditDialog::BlockPageEditDialog(std::u16string html, SaveBlockPageText save)
    : HtmlEditDialog(std::move(html)), newPage_(false), save_(std::move(save)) {
    AddPlaceholders();
}

void BlockPageEditDialog::AddPlaceholders() {
    for (const PlaceholderDefinition& definition : kPlaceholders) {
        AddPlaceholder({LoadResourceCString(definition.descriptionString), definition.placeholder});
    }
}

bool BlockPageEditDialog::OnInitDialog() {
    const bool initialised = HtmlEditDialog::OnInitDialog();
    // The button is relabelled after the base class has initialised the dialog, and the base's
    // result is passed on unchanged.
    Item<Button>(kIdOk).SetText(LoadResourceCString(kSaveAsString));
    return initialised;
}

void BlockPageEditDialog::OnOK() {
    if (newPage_ && !AskPageName()) {
        return;
    }
    // For an existing page the name passed is empty, so the save function has to know which page
    // it saves.
    if (!save_ || save_(pageName_, GetHtml())) {
        EndDialog(kIdOk);
    }
}

bool BlockPageEditDialog::AskPageName() {
    SaveHtmlNameDialog nameDialog(kNewPageName);
    if (nameDialog.DoModal() != kIdOk) {
        return false;
    }
    // Stored before it is checked, so after a refused name or a declined overwrite GetPageName
    // still returns it; the name counts only once the dialog has ended with OK.
    pageName_ = nameDialog.GetName();
    if (!AcceptNewBlockPageName(pageName_)) {
        return false;
    }
    // The question appears only when the name is already listed; an unlisted name is accepted
    // without asking.
    return !pages_.Pages.Contains(pageName_) ||
           ShowResourceMessageBox(kPageExistsString, kOverwriteQuestionString, kWarningString,
                                  kMessageBoxYesNo | kMessageBoxIconInformation) != 0;
}

}  // namespace qnd
