#include "platform/markup/MarkupContext.h"

#include <utility>

#include "platform/markup/MarkupHitTest.h"
#include "platform/ui/WindowMessages.h"

namespace qnd::markup {

void MarkupContext::SetClickHandler(std::string name, ClickHandler handler) {
    handlers_[std::move(name)] = std::move(handler);
}

void MarkupContext::RaiseLoaded(Element& root) {
    if (!root.loaded) {
        // Set before the handler runs, and also when none is found, so a handler registered later
        // does not run for this element.
        root.loaded = true;
        const std::string* name = root.Attribute("Loaded");
        if (const auto found = name == nullptr ? handlers_.end() : handlers_.find(*name);
            found != handlers_.end()) {
            // Copied: the handler may replace the handlers.
            const ClickHandler handler = found->second;
            handler();
        }
    }
    for (const auto& child : root.Children()) {
        RaiseLoaded(*child);
    }
}

std::string MarkupContext::HandlerAt(const Element& root, Point point) const {
    // Climbs from the hit element towards the root, passing over names without a registered
    // handler, so an outer element can still take the click.
    for (const Element* element = HitTest(root, point); element != nullptr;
         element = element->Parent()) {
        const std::string_view name = ClickHandlerOf(*element);
        if (!name.empty() && handlers_.contains(name)) {
            return std::string(name);
        }
    }
    return {};
}

bool MarkupContext::HandleMouseMessage(const Element& root, uint32_t message, Point point) {
    switch (message) {
        case WM_LBUTTONDOWN:
            pressed_ = HandlerAt(root, point);
            return !pressed_.empty();
        case WM_LBUTTONUP: {
            const std::string pressed = std::exchange(pressed_, {});
            // Names are compared, not elements. HandlerAt returns only registered names, so a
            // match also guarantees that the find below succeeds.
            if (pressed.empty() || HandlerAt(root, point) != pressed) {
                return false;
            }
            // Copied: the handler may replace the handlers.
            const ClickHandler handler = handlers_.find(pressed)->second;
            handler();
            return true;
        }
        case WM_MOUSELEAVE:
            pressed_.clear();
            return false;
        default:
            return false;
    }
}

}  // namespace qnd::markup
