#include "console/MarkupPanelWnd.h"

#include "framework/util/TextConversion.h"
#include "platform/WindowMessages.h"
#include "platform/WindowSend.h"
#include "platform/markup/MarkupLayout.h"
#include "platform/markup/MarkupParser.h"
#include "platform/markup/MarkupSvg.h"

namespace qnd {
namespace {

bool IsMouseMessage(uint32_t message) {
    return message >= WM_MOUSEMOVE && message <= 0x0209;
}

markup::Point PointOf(intptr_t second) {
    return {static_cast<double>(PointX(second)), static_cast<double>(PointY(second))};
}

}  // namespace

bool MarkupPanelWnd::CreateWindow(WindowHandle parent, WindowSize size) {
    if (created_) {
        return true;
    }
    parent_ = parent;
    clientSize_ = size;
    CreateHandle();
    if (SendWindowMessage(Handle(), WM_CREATE, 0, 0) == -1) {
        Destroy();
        return false;
    }
    created_ = true;
    SendWindowMessage(Handle(), WM_SIZE, 0, MakePointParameter(size.width, size.height));
    return true;
}

void MarkupPanelWnd::SetMarkup(std::u16string_view text) {
    markup::ParseResult parsed = markup::ParseMarkup(WideToUtf8(text));
    parseError_ = std::move(parsed.error);
    if (mouseDown_) {
        pendingElement_ = std::move(parsed.root);
        return;
    }
    element_ = std::move(parsed.root);
    Invalidate();
}

const markup::Element* MarkupPanelWnd::FindName(std::string_view name) const {
    return element_ == nullptr ? nullptr : element_->FindName(name);
}

intptr_t MarkupPanelWnd::OnMessage(uint32_t message, uintptr_t first, intptr_t second) {
    AdjustMouseMessage(message, first, second);
    intptr_t result = 0;
    const bool byMarkup = element_ != nullptr && IsMouseMessage(message) &&
                          context_.HandleMouseMessage(*element_, message, PointOf(second));
    if (byMarkup) {
        const markup::Point point = PointOf(second);
        if (message == WM_LBUTTONDOWN && point.x >= 0 && point.y >= 0 &&
            point.x < clientSize_.width + PaintOrigin().x &&
            point.y < clientSize_.height + PaintOrigin().y) {
            mouseDown_ = true;
        }
    } else {
        result = WindowProcedure(message, first, second);
    }
    if (message == WM_KILLFOCUS || message == WM_LBUTTONUP || message == WM_MOUSELEAVE) {
        TakePendingElement();
    }
    return result;
}

void MarkupPanelWnd::TakePendingElement() {
    mouseDown_ = false;
    if (pendingElement_ != nullptr) {
        element_ = std::move(pendingElement_);
        Invalidate();
    }
}

intptr_t MarkupPanelWnd::WindowProcedure(uint32_t message, uintptr_t, intptr_t second) {
    switch (message) {
        case WM_CREATE:
            return OnCreate();
        case WM_SIZE:
            OnSize({PointX(second), PointY(second)});
            return 0;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        default:
            return 0;
    }
}

int MarkupPanelWnd::OnCreate() {
    return 0;
}

void MarkupPanelWnd::OnSize(WindowSize size) {
    clientSize_ = size;
    Invalidate();
}

void MarkupPanelWnd::OnPaint() {
    markup::Rect area{0, 0, static_cast<double>(clientSize_.width),
                      static_cast<double>(clientSize_.height)};
    AdjustPaintRect(area);
    const markup::Size size{static_cast<double>(clientSize_.width),
                            static_cast<double>(clientSize_.height)};
    if (element_ != nullptr && !rendering_) {
        rendering_ = true;
        markup::Measure(*element_, {area.width, area.height});
        markup::Arrange(*element_, area);
        picture_ = markup::RenderSvg(element_.get(), size, PaintOrigin());
        rendering_ = false;
    } else if (element_ == nullptr) {
        picture_ = markup::RenderSvg(nullptr, size);
    }
    invalidated_ = false;
}

}  // namespace qnd
