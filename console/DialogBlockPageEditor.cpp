/*
 * Each method builds the editor dialog on its stack, runs it modally and judges the outcome by the
 * closing code, so it returns only after the dialog has ended.
 */
#include "console/DialogBlockPageEditor.h"

#include "console/BlockPageEditDialog.h"
#include "platform/ui/UiMessages.h"

namespace qnd {

bool DialogBlockPageEditor::EditPage(const std::u16string& html, const SaveBlockPageText& save) {
    BlockPageEditDialog editor(html, save);
    return editor.DoModal() == kIdOk;
}

std::optional<std::u16string> DialogBlockPageEditor::CreatePage(const BlockPageList& pages,
                                                                const std::u16string& html,
                                                                Dialog* parent,
                                                                const SaveBlockPageText& save) {
    BlockPageEditDialog editor(pages, html, parent, save);
    // The page name is read only after OK; another closing code gives no value.
    if (editor.DoModal() != kIdOk) {
        return std::nullopt;
    }
    return editor.GetPageName();
}

}  // namespace qnd
