/*
 * Searches an arranged tree for the element under a point, and looks up the click handler name
 * that an element or its hyperlinks carry.
 */
#include "platform/markup/MarkupHitTest.h"

namespace qnd::markup {

const Element* HitTest(const Element& root, Point point) {
    if (!root.bounds.Contains(point)) {
        return nullptr;
    }
    const auto& children = root.Children();
    // Later children are drawn over earlier ones, so the search runs backwards.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (const Element* hit = HitTest(**child, point)) {
            return hit;
        }
    }
    return &root;
}

std::string_view ClickHandlerOf(const Element& element) {
    if (const std::string* own = element.Attribute("Click")) {
        return *own;
    }
    // Only hyperlinks are followed, each with everything it nests.
    for (const auto& child : element.Children()) {
        if (child->Type() == "Hyperlink") {
            if (const std::string_view handler = ClickHandlerOf(*child); !handler.empty()) {
                return handler;
            }
        }
    }
    return {};
}

}  // namespace qnd::markup
