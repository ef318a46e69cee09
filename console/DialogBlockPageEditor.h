// The block-page editor as the user sees it: the HTML editor dialog, run modally.
#pragma once

#include "console/BlockPageEditor.h"

namespace qnd {

class DialogBlockPageEditor : public BlockPageEditor {
  public:
    std::optional<std::u16string> EditPage(const std::u16string& html) override;
    std::optional<NewBlockPage> CreatePage(const BlockPageList& pages, const std::u16string& html,
                                           Dialog* parent) override;
};

}  // namespace qnd
