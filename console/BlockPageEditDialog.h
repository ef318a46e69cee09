// The HTML editor for a block page: its toolbar inserts the block-page placeholders, and a new
// page is named when it is saved.
#pragma once

#include <string>

#include "console/BlockPageEditor.h"
#include "console/HtmlEditDialog.h"
#include "protocol/BlockPageList.h"

namespace qnd {

class BlockPageEditDialog : public HtmlEditDialog {
  public:
    // A new page, named on saving; existing names come from the list. Without a save function
    // Save only closes the editor.
    BlockPageEditDialog(const BlockPageList& pages, std::u16string html, Dialog* parent = nullptr,
                        SaveBlockPageText save = {});
    // An existing page.
    explicit BlockPageEditDialog(std::u16string html, SaveBlockPageText save = {});

    // The name a new page is saved under; empty for an existing page.
    const std::u16string& GetPageName() const { return pageName_; }

  protected:
    bool OnInitDialog() override;
    // Save: a new page asks for a name that is a block-page name and, when a page of that name
    // (in any letter case) exists, whether to overwrite it; then the text is saved. The editor
    // stays open, its text kept, until the user settles on a name and the save succeeds.
    void OnOK() override;

  private:
    void AddPlaceholders();
    // Asks for a name; false when the user gave none that may be saved.
    bool AskPageName();

    BlockPageList pages_;
    std::u16string pageName_;
    bool newPage_;
    SaveBlockPageText save_;
};

}  // namespace qnd
