// The markup's events: a left-button press and release on the same clickable element runs the
// click handler that the element names; an element's Loaded handler runs once, after the
// element was first laid out for drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/markup/MarkupElement.h"

namespace qnd::markup {

class MarkupContext {
  public:
    using ClickHandler = std::function<void()>;

    // The handler that elements with Click="name" (or a hyperlink of that click) and with
    // Loaded="name" run.
    void SetClickHandler(std::string name, ClickHandler handler);

    // Runs the Loaded handlers of the arranged tree that have not run for their element yet.
    void RaiseLoaded(Element& root);

    // Offers a window mouse message at the point, in the element's coordinates; true when the
    // markup handled it. The element must be arranged.
    bool HandleMouseMessage(const Element& root, uint32_t message, Point point);

  private:
    // The name of the handler under the point that has one, else empty.
    std::string HandlerAt(const Element& root, Point point) const;

    std::map<std::string, ClickHandler, std::less<>> handlers_;
    // Remembered by name, so that a replaced element tree leaves nothing dangling.
    std::string pressed_;
};

}  // namespace qnd::markup
