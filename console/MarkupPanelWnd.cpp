/*
 * Runs a window around one markup tree: messages come in through OnMessage, and a paint leaves its
 * result as SVG text in picture_. OnMouseMessage offers a message to the markup context first and
 * passes what it refuses to WindowProcedure, which a subclass can extend. SetMarkup and size
 * changes merely set invalidated_; the picture is made when WM_PAINT arrives, for example from
 * UpdateWindow. mouseDown_ decides whether a newly parsed tree is shown at once or parked until
 * TakePendingElement.
 */
#include "console/MarkupPanelWnd.h"

#include "platform/TextConversion.h"
#include "platform/markup/MarkupLayout.h"
#include "platform/markup/MarkupParser.h"
#include "platform/markup/MarkupSvg.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowScrollBars.h"
#include "platform/ui/WindowSend.h"

namespace qnd {
namespace {

markup::Point PointOf(intptr_t second) {
    return {static_cast<double>(PointX(second)), static_cast<double>(PointY(second))};
}

markup::Rect RectOf(const WindowRect& r) {
    return {double(r.left), double(r.top), double(r.Width()), double(r.Height())};
}

// The window as the picture shows it: its size, its client area and its shown bars.
markup::SvgWindow PictureFrame(WindowHandle window) {
    const WindowSize size = GetWindowSize(window);
    markup::SvgWindow frame{
        {double(size.width), double(size.height)}, RectOf(ClientArea(window)), {}};
    for (const ScrollBarArea& bar : ShownScrollBarAreas(window)) {
        frame.bars.push_back({bar.vertical, RectOf(bar.track), RectOf(bar.thumb)});
    }
    return frame;
}

}  // namespace

bool MarkupPanelWnd::CreateWindow(WindowHandle parent, WindowStyles styles, WindowSize size) {
    if (created_) {
        return true;
    }
    parent_ = parent;
    CreateHandle();
    SetWindowStyles(Handle(), styles);
    PlaceWindow(Handle(), size);
    // created_ stays false on a refusal, so a later call runs the whole creation again.
    if (SendWindowMessage(Handle(), WM_CREATE, 0, 0) == -1) {
        Destroy();
        return false;
    }
    created_ = true;
    const WindowSize client = ClientSize();
    // The size sent is the client area, which borders and bars can make smaller than the requested
    // window. created_ is already set here, because an override of OnSize may test it.
    SendWindowMessage(Handle(), WM_SIZE, 0, MakePointParameter(client.width, client.height));
    return true;
}

void MarkupPanelWnd::SetMarkup(std::u16string_view text) {
    markup::ParseResult parsed = markup::ParseMarkup(WideToUtf8(text));
    parseError_ = std::move(parsed.error);
    // A further text during the same press overwrites the parked tree, so the intermediate ones
    // are never shown.
    if (mouseDown_) {
        pendingElement_ = std::move(parsed.root);
        return;
    }
    element_ = std::move(parsed.root);
    // Before creation no mark is needed: the WM_SIZE that CreateWindow sends invalidates through
    // OnSize.
    if (created_) {
        Invalidate();
    }
}

const markup::Element* MarkupPanelWnd::FindName(std::string_view name) const {
    return element_ == nullptr ? nullptr : element_->FindName(name);
}

void MarkupPanelWnd::UpdateWindow() {
    if (invalidated_) {
        SendWindowMessage(Handle(), WM_PAINT, 0, 0);
    }
}

intptr_t MarkupPanelWnd::OnMessage(uint32_t message, uintptr_t first, intptr_t second) {
    return OnMouseMessage(message, first, second);
}

intptr_t MarkupPanelWnd::OnMouseMessage(uint32_t message, uintptr_t first, intptr_t second) {
    // Kept before AdjustMouseMessage, which may shift the point to content coordinates: the markup
    // needs the shifted point, CursorInWindow the one relative to the visible window.
    const intptr_t cursor = second;
    AdjustMouseMessage(message, first, second);
    intptr_t result = 0;
    // This reference keeps the tree alive while its handlers run, even if one of them calls
    // SetMarkup.
    const std::shared_ptr<markup::Element> element = element_;
    if (element != nullptr && context_.HandleMouseMessage(*element, message, PointOf(second))) {
        if (message == WM_LBUTTONDOWN && CursorInWindow(cursor)) {
            mouseDown_ = true;
        }
    } else {
        result = WindowProcedure(message, first, second);
    }
    // Done after the dispatch, so a handler for the release still works on the tree that was
    // pressed.
    if (message == WM_KILLFOCUS || message == WM_LBUTTONUP || message == WM_MOUSELEAVE) {
        TakePendingElement();
    }
    return result;
}

// The window's rectangle, frame and bars included, in client coordinates.
bool MarkupPanelWnd::CursorInWindow(intptr_t point) const {
    const WindowRect client = ClientArea(Handle());
    const WindowSize size = GetWindowSize(Handle());
    // Adding the client area's origin turns the point into window coordinates: with an origin of
    // 1, x = -1 gives 0 and counts as inside, x = -2 gives -1 and does not.
    const int x = PointX(point) + client.left;
    const int y = PointY(point) + client.top;
    return x >= 0 && y >= 0 && x < size.width && y < size.height;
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

void MarkupPanelWnd::OnSize(WindowSize) {
    Invalidate();
}

void MarkupPanelWnd::OnPaint() {
    const WindowSize client = ClientSize();
    PaintDC dc{{}, {0, 0, client.width, client.height}};
    PrepareDC(dc);
    WindowRect area{0, 0, client.width, client.height};
    AdjustPaintRect(area);
    const markup::SvgWindow frame = PictureFrame(Handle());
    // The origin is negative when scrolled: a view scrolled down by 40 has origin -40 and offset
    // 40.
    const markup::Point offset{-dc.viewportOrigin.x, -dc.viewportOrigin.y};
    // A paint nested in this one's drawing shows the background only.
    const std::shared_ptr<markup::Element> element = rendering_ ? nullptr : element_;
    if (element == nullptr) {
        picture_ = markup::RenderSvg(nullptr, frame, offset);
        invalidated_ = false;
        return;
    }
    // Cleared however the drawing ends: a paint that failed once must not blank every later one.
    struct RenderingScope {
        bool& rendering;
        explicit RenderingScope(bool& flag) : rendering(flag) { rendering = true; }
        ~RenderingScope() { rendering = false; }
    } scope(rendering_);
    markup::Measure(*element, {double(area.Width()), double(area.Height())});
    markup::Arrange(*element, RectOf(area));
    // Loaded handlers run once the bounds are known and before the picture is made.
    context_.RaiseLoaded(*element);
    picture_ = markup::RenderSvg(element.get(), frame, offset);
    // Not reached when the drawing throws; the mark then stays and the next UpdateWindow paints
    // again.
    invalidated_ = false;
}

}  // namespace qnd
