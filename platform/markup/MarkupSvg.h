// Draws an arranged element tree as an SVG picture, so that a person can look at a page.
#pragma once

#include <string>

#include "platform/markup/MarkupElement.h"

namespace qnd::markup {

// The picture of the given size on a white background; the content is moved by -offset, as a
// scrolled window shows it. Only colours the kit reads reach the picture, and every text is
// escaped, so markup cannot write into the SVG.
std::string RenderSvg(const Element* root, Size size, Point offset = {});

}  // namespace qnd::markup
