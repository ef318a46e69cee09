#include "console/DialogBlockPageEditor.h"

#include "console/BlockPageEditDialog.h"
#include "platform/ui/UiMessages.h"

namespace qnd {

std::optional<std::u16string> DialogBlockPageEditor::EditPage(const std::u16string& html) {
    BlockPageEditDialog editor(html);
    if (editor.DoModal() != kIdOk) {
        return std::nullopt;
    }
    return editor.GetHtml();
}

std::optional<NewBlockPage> DialogBlockPageEditor::CreatePage(const BlockPageList& pages,
                                                              const std::u16string& html,
                                                              Dialog* parent) {
    BlockPageEditDialog editor(pages, html, parent);
    if (editor.DoModal() != kIdOk) {
        return std::nullopt;
    }
    return NewBlockPage{editor.GetPageName(), editor.GetHtml()};
}

}  // namespace qnd
