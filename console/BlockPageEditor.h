// Where the HTTP settings page has a block page edited: the block-page editor runs modally and
// gives back the text, and for a new page its name, only when the user saved.
#pragma once

#include <optional>
#include <string>

#include "scanner/records/BlockPageList.h"

namespace qnd {

class Dialog;

struct NewBlockPage {
    std::u16string Name;
    std::u16string Html;
};

class BlockPageEditor {
  public:
    virtual ~BlockPageEditor() = default;
    // An existing page's text as edited.
    virtual std::optional<std::u16string> EditPage(const std::u16string& html) = 0;
    // A new page; the pages already there are asked about before one is overwritten.
    virtual std::optional<NewBlockPage> CreatePage(const BlockPageList& pages,
                                                   const std::u16string& html, Dialog* parent) = 0;
};

}  // namespace qnd
