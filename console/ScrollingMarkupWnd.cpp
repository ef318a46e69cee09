#include "console/ScrollingMarkupWnd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/WindowMessages.h"
#include "platform/markup/MarkupLayout.h"

namespace qnd {
namespace {

// The far corner of everything laid out, overflow included.
void Extend(const markup::Element& element, double& right, double& bottom) {
    right = std::max(right, element.bounds.x + element.bounds.width);
    bottom = std::max(bottom, element.bounds.y + element.bounds.height);
    for (const auto& child : element.Children()) {
        Extend(*child, right, bottom);
    }
}

int PageOf(int total, int page) {
    return page == 0 ? total / 10 : page;
}

int LineOf(int page, int line) {
    if (line != 0) {
        return line;
    }
    return page / 10 == 0 && page != 0 ? 3 : page / 10;
}

int Step(uint8_t code, int current, int position, int line, int page) {
    switch (code) {
        case SB_LINEUP:
            return current - line;
        case SB_LINEDOWN:
            return current + line;
        case SB_PAGEUP:
            return current - page;
        case SB_PAGEDOWN:
            return current + page;
        case SB_THUMBTRACK:
            return position;
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return INT_MAX;
        default:
            return current;
    }
}

// The wheel's distance along one bar: a page for page scrolling, else whole lines, at most a page.
int WheelDistance(int delta, int lines, int steps, int page, int line) {
    if (steps == -1 || lines == -1) {
        return delta > 0 ? -page : page;
    }
    return std::min(steps * line, page);
}

}  // namespace

int GetMouseWheelScrollLines() {
    static const int lines = 3;
    return lines;
}

void ScrollingMarkupWnd::SetMarkup(std::u16string_view text) {
    MarkupPanelWnd::SetMarkup(text);
    if (IsCreated()) {
        SetContentSize(MM_TEXT, MeasureMarkup(ClientSize()), {}, {});
    }
}

void ScrollingMarkupWnd::OnSize(WindowSize size) {
    MarkupPanelWnd::OnSize(size);
    SetContentSize(MM_TEXT, MeasureMarkup(size), {}, {});
}

ScrollVector ScrollingMarkupWnd::MeasureMarkup(WindowSize size) {
    markup::Element* element = Element();
    if (element == nullptr) {
        return {};
    }
    markup::Measure(*element, {double(size.width), double(size.height)});
    markup::Arrange(*element, {0, 0, double(size.width), double(size.height)});
    Invalidate();
    double right = 0;
    double bottom = 0;
    Extend(*element, right, bottom);
    return {static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))};
}

void ScrollingMarkupWnd::SetContentSize(int mapMode, ScrollVector total, ScrollVector page,
                                        ScrollVector line) {
    const int previousMode = std::exchange(mapMode_, mapMode);
    totalSize_ = {total.x, std::abs(total.y)};
    pageStep_ = {PageOf(totalSize_.x, page.x), PageOf(totalSize_.y, std::abs(page.y))};
    lineStep_ = {LineOf(pageStep_.x, line.x), LineOf(pageStep_.y, std::abs(line.y))};
    // The content may have shrunk under the scrolled position.
    const ScrollVector limit = ScrollLimit();
    offset_ = {std::min(offset_.x, limit.x), std::min(offset_.y, limit.y)};
    if (previousMode != mapMode) {
        Invalidate();
    }
}

ScrollVector ScrollingMarkupWnd::ScrollLimit() const {
    return {std::max(0, totalSize_.x - ClientSize().width),
            std::max(0, totalSize_.y - ClientSize().height)};
}

bool ScrollingMarkupWnd::ScrollByCode(uint16_t code, int position, bool doScroll) {
    const int x = Step(code & 0xFF, offset_.x, position, lineStep_.x, pageStep_.x);
    const int y = Step(code >> 8, offset_.y, position, lineStep_.y, pageStep_.y);
    // Differences in 64 bits: the bottom code asks for the largest number.
    const auto clampDelta = [](long long delta) {
        return static_cast<int>(std::clamp<long long>(delta, INT_MIN, INT_MAX));
    };
    const bool scrolled =
        ScrollByOffset(clampDelta(static_cast<long long>(x) - offset_.x),
                       clampDelta(static_cast<long long>(y) - offset_.y), doScroll);
    if (scrolled && doScroll) {
        Invalidate();
    }
    return scrolled;
}

bool ScrollingMarkupWnd::ScrollByOffset(int dx, int dy, bool doScroll) {
    const ScrollVector limit = ScrollLimit();
    const ScrollVector target{
        static_cast<int>(std::clamp<long long>(static_cast<long long>(offset_.x) + dx, 0, limit.x)),
        static_cast<int>(
            std::clamp<long long>(static_cast<long long>(offset_.y) + dy, 0, limit.y))};
    if (target == offset_) {
        return false;
    }
    if (doScroll) {
        offset_ = target;
    }
    return true;
}

bool ScrollingMarkupWnd::OnMouseWheel(uint32_t keyFlags, int delta) {
    if ((keyFlags & (MK_CONTROL | MK_SHIFT)) != 0) {
        return false;
    }
    const int lines = GetMouseWheelScrollLines();
    const int steps = static_cast<int>(std::lround(-static_cast<double>(delta) * lines / 120));
    const int dy = WheelDistance(delta, lines, steps, pageStep_.y, lineStep_.y);
    const bool scrolled = ScrollByOffset(0, dy, true);
    if (scrolled) {
        Invalidate();
    }
    return scrolled;
}

intptr_t ScrollingMarkupWnd::WindowProcedure(uint32_t message, uintptr_t first, intptr_t second) {
    switch (message) {
        case WM_HSCROLL:
            ScrollByCode(static_cast<uint16_t>(0xFF00 | (first & 0xFF)),
                         static_cast<int16_t>(first >> 16), true);
            return 0;
        case WM_VSCROLL:
            ScrollByCode(static_cast<uint16_t>(((first & 0xFF) << 8) | 0xFF),
                         static_cast<int16_t>(first >> 16), true);
            return 0;
        case WM_MOUSEWHEEL:
            return OnMouseWheel(first & 0xFFFF, static_cast<int16_t>(first >> 16)) ? 1 : 0;
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        default:
            return MarkupPanelWnd::WindowProcedure(message, first, second);
    }
}

void ScrollingMarkupWnd::AdjustPaintRect(markup::Rect& area) {
    area.width += offset_.x;
    area.height += offset_.y;
}

void ScrollingMarkupWnd::AdjustMouseMessage(uint32_t message, uintptr_t&, intptr_t& second) {
    const bool mouse = (message >= 0x00A0 && message <= 0x00A9) ||
                       (message >= WM_MOUSEMOVE && message <= 0x0209) || message == 0x0084;
    if (!mouse || offset_ == ScrollVector{}) {
        return;
    }
    second = MakePointParameter(PointX(second) + offset_.x, PointY(second) + offset_.y);
    Invalidate();
}

}  // namespace qnd
