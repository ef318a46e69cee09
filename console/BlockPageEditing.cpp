/*
 * Edits, creates and deletes block pages by joining an editor to a store. The editor gets saving
 * as a callback, so a failed save is reported while the text is still open and can be tried again.
 * Store results pass through one helper, which shows a message on failure and hands the result
 * back.
 */
#include "console/BlockPageEditing.h"

#include <cstdint>

#include "console/NewBlockPageName.h"
#include "console/ResourceMessageBox.h"
#include "platform/ui/UiMessages.h"
#include "protocol/BlockPageName.h"

namespace qnd {
namespace {

constexpr uint32_t kDeleteQuestionString = 35;
constexpr uint32_t kDeleteDetailString = 36;
constexpr uint32_t kDeleteCaptionString = 37;
constexpr uint32_t kWarningString = 80;
constexpr uint32_t kNotSavedString = 100;
constexpr uint32_t kNotDeletedString = 101;

// The user hears of it: the editor stays open with the text, or the page stays listed.
bool ToldUnlessDone(bool done, uint32_t failureString) {
    if (!done) {
        ShowResourceMessageBox(failureString, 0, kWarningString,
                               kMessageBoxOk | kMessageBoxIconExclamation);
    }
    return done;
}

}  // namespace

bool EditBlockPage(BlockPageStore& store, BlockPageEditor& editor, const std::u16string& name,
                   const std::u16string& html) {
    // Checked before the editor runs, so the user never works on a text whose name would be
    // refused on saving.
    if (!IsBlockPageName(name)) {
        return false;
    }
    // The callback holds references to the store and the name, so the editor must not call it
    // after EditPage has returned.
    return editor.EditPage(
        html, [&store, &name](const std::u16string&, const std::u16string& text) {
            // Saves under the name given to EditBlockPage and ignores the callback's own, which
            // BlockPageEditDialog leaves empty for an existing page.
            return ToldUnlessDone(store.SaveBlockPage(name, text), kNotSavedString);
        });
}

std::optional<std::u16string> CreateBlockPage(BlockPageStore& store, BlockPageEditor& editor,
                                              const BlockPageList& pages, Dialog* parent) {
    return editor.CreatePage(pages, kNewBlockPageHtml, parent,
                             [&store](const std::u16string& name, const std::u16string& text) {
                                 // A refused name gives false before the store is called,
                                 // whichever editor supplied it.
                                 return AcceptNewBlockPageName(name) &&
                                        ToldUnlessDone(store.SaveBlockPage(name, text),
                                                       kNotSavedString);
                             });
}

bool DeleteBlockPage(BlockPageStore& store, const std::u16string& name) {
    if (!IsBlockPageName(name)) {
        return false;
    }
    // Zero means the user did not confirm; that ends quietly, and only a failed deletion brings up
    // the failure message.
    if (ShowResourceMessageBox(kDeleteQuestionString, kDeleteDetailString, kDeleteCaptionString,
                               kMessageBoxYesNo | kMessageBoxIconInformation) == 0) {
        return false;
    }
    return ToldUnlessDone(store.DeleteBlockPage(name), kNotDeletedString);
}

}  // namespace qnd
