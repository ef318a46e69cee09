// Where the HTTP settings page has a block page edited: the block-page editor runs modally and
// saves through the function it is given each time the user presses Save, staying open with
// the text until one save succeeds or the user cancels.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "protocol/BlockPageList.h"

namespace qnd {

class Dialog;

// Saves the editor's text, with the name a new page was given (empty for an existing page);
// false when it was not saved.
using SaveBlockPageText =
    std::function<bool(const std::u16string& name, const std::u16string& html)>;

class BlockPageEditor {
  public:
    virtual ~BlockPageEditor() = default;
    // An existing page; true once its text was saved.
    virtual bool EditPage(const std::u16string& html, const SaveBlockPageText& save) = 0;
    // A new page; the pages already there are asked about before one is overwritten. The name
    // it was saved under, or nothing when the user gave up.
    virtual std::optional<std::u16string> CreatePage(const BlockPageList& pages,
                                                     const std::u16string& html, Dialog* parent,
                                                     const SaveBlockPageText& save) = 0;
};

}  // namespace qnd
