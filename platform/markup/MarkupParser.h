// Reads markup text (UTF-8 XML in the XAML subset the kit knows) into an element tree.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/markup/MarkupElement.h"

namespace qnd::markup {

struct ParseResult {
    // Null when the text is not well-formed.
    std::unique_ptr<Element> root;
    // Empty on success, else what is wrong and where ("line 3, column 7: ...").
    std::string error;
};

ParseResult ParseMarkup(std::string_view text);

}  // namespace qnd::markup
