#include "console/BlockPageEditing.h"

#include <cstdint>

#include "console/BlockPageEditDialog.h"
#include "console/ResourceMessageBox.h"
#include "platform/ui/UiMessages.h"
#include "scanner/records/BlockPageName.h"

namespace qnd {
namespace {

constexpr uint32_t kDeleteQuestionString = 35;
constexpr uint32_t kDeleteDetailString = 36;
constexpr uint32_t kDeleteCaptionString = 37;

}  // namespace

bool EditBlockPage(BlockPageStore& store, const std::u16string& name, std::u16string html) {
    if (!IsBlockPageName(name)) {
        return false;
    }
    BlockPageEditDialog editor(std::move(html));
    if (editor.DoModal() != kIdOk) {
        return false;
    }
    store.SaveBlockPage(name.c_str(), editor.GetHtml().c_str());
    return true;
}

std::optional<std::u16string> CreateBlockPage(BlockPageStore& store, const BlockPageList& pages) {
    BlockPageEditDialog editor(pages, kNewBlockPageHtml);
    if (editor.DoModal() != kIdOk) {
        return std::nullopt;
    }
    store.SaveBlockPage(editor.GetPageName().c_str(), editor.GetHtml().c_str());
    return editor.GetPageName();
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
