// Draws an arranged element tree as an SVG picture, so that a person can look at a page.
#pragma once

#include <string>
#include <vector>

#include "platform/markup/MarkupElement.h"

namespace qnd::markup {

struct SvgScrollBar {
    bool vertical = false;
    Rect track;
    // Empty when the bar shows no thumb.
    Rect thumb;
};

// The window the content is shown in: its whole size, where its client area lies and the
// scroll bars it shows around that.
struct SvgWindow {
    Size size;
    Rect client;
    std::vector<SvgScrollBar> bars;
};

// The window's picture on a white background: the content in the client area, clipped to it
// and moved by -offset as a scrolled window shows it, then the bars. Only colours the kit reads
// reach the picture, and every text is escaped (characters XML does not allow become U+FFFD),
// so markup cannot write into the SVG nor make it invalid.
std::string RenderSvg(const Element* root, const SvgWindow& window, Point offset);
// A window that is all client area.
std::string RenderSvg(const Element* root, Size size, Point offset = {});

}  // namespace qnd::markup
