#include "console/BlockPageEditing.h"

#include <cstdint>

#include "console/NewBlockPageName.h"
#include "console/ResourceMessageBox.h"
#include "platform/ui/UiMessages.h"
#include "scanner/records/BlockPageName.h"

namespace qnd {
namespace {

constexpr uint32_t kDeleteQuestionString = 35;
constexpr uint32_t kDeleteDetailString = 36;
constexpr uint32_t kDeleteCaptionString = 37;

}  // namespace

bool EditBlockPage(BlockPageStore& store, BlockPageEditor& editor, const std::u16string& name,
                   const std::u16string& html) {
    if (!IsBlockPageName(name)) {
        return false;
    }
    const std::optional<std::u16string> edited = editor.EditPage(html);
    if (!edited) {
        return false;
    }
    store.SaveBlockPage(name.c_str(), edited->c_str());
    return true;
}

std::optional<std::u16string> CreateBlockPage(BlockPageStore& store, BlockPageEditor& editor,
                                              const BlockPageList& pages, Dialog* parent) {
    const std::optional<NewBlockPage> page = editor.CreatePage(pages, kNewBlockPageHtml, parent);
    if (!page || !AcceptNewBlockPageName(page->Name)) {
        return std::nullopt;
    }
    store.SaveBlockPage(page->Name.c_str(), page->Html.c_str());
    return page->Name;
}

bool DeleteBlockPage(BlockPageStore& store, const std::u16string& name) {
    if (!IsBlockPageName(name)) {
        return false;
    }
    if (ShowResourceMessageBox(kDeleteQuestionString, kDeleteDetailString, kDeleteCaptionString,
                               kMessageBoxYesNo | kMessageBoxIconInformation) == 0) {
        return false;
    }
    store.DeleteBlockPage(name.c_str());
    return true;
}

}  // namespace qnd
