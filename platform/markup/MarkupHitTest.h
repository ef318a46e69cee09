// Which element of an arranged tree lies under a point.
#pragma once

#include "platform/markup/MarkupElement.h"

namespace qnd::markup {

// The innermost element whose bounds hold the point, the last drawn winning; null when the
// point lies outside the root.
const Element* HitTest(const Element& root, Point point);

// The click handler name of the element or of a hyperlink inside it; empty when none.
std::string_view ClickHandlerOf(const Element& element);

}  // namespace qnd::markup
