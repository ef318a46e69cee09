// The block-page editor as the user sees it: the HTML editor dialog, run modally.
#pragma once

#include "console/BlockPageEditor.h"

namespace qnd {

class DialogBlockPageEditor : public BlockPageEditor {
  public:
    bool EditPage(const std::u16string& html, const SaveBlockPageText& save) override;
    std::optional<std::u16string> CreatePage(const BlockPageList& pages, const std::u16string& html,
                                             Dialog* parent,
                                             const SaveBlockPageText& save) override;
};

}  // namespace qnd
