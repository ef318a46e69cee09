/*
 * Scrolls a markup page that is larger than its window. SetMarkup and OnSize lay the tree out,
 * pass its extent to SetContentSize and let UpdateScrollBars decide which bars are shown and how
 * far they reach. Bar and wheel messages enter through WindowProcedure and end in ScrollByOffset,
 * which clamps the move and stores the new position. That position lives in the window's scroll
 * bars and not in a member, so painting and mouse handling read it back through GetScrollOffset.
 * The content size has to be set before the bars are updated, because their ranges derive from it.
 */
#include "console/ScrollingMarkupWnd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/markup/MarkupLayout.h"
#include "platform/ui/WindowFocus.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowScrollBars.h"
#include "platform/ui/WindowSend.h"
#include "platform/ui/WindowSystemMetrics.h"

namespace qnd {
namespace {

constexpr int kDefaultWheelLines = 3;
constexpr int kWheelDelta = 120;
constexpr int kBorderPixel = 1;

// The far corner of everything laid out, overflow included.
void Extend(const markup::Element& element, double& right, double& bottom) {
    right = std::max(right, element.bounds.x + element.bounds.width);
    bottom = std::max(bottom, element.bounds.y + element.bounds.height);
    // A child may stick out of its parent, so the whole tree is walked.
    for (const auto& child : element.Children()) {
        Extend(*child, right, bottom);
    }
}

int PageOf(int total, int page) {
    // Without a given page a tenth of the content is used: a total of 500 gives 50.
    return page == 0 ? total / 10 : page;
}

int LineOf(int page, int line) {
    if (line != 0) {
        return line;
    }
    // A tenth of the page, but 3 when that rounds to zero: page 50 gives 5, page 5 gives 3, and
    // page 0 stays 0.
    return page / 10 == 0 && page != 0 ? 3 : page / 10;
}

// Gives the wanted position along one axis, not yet limited to the scroll range. The sums are made
// in long long so that a position near the end of int cannot overflow.
long long Step(uint8_t code, int current, int position, int line, int page) {
    switch (code) {
        case SB_LINEUP:
            return static_cast<long long>(current) - line;
        case SB_LINEDOWN:
            return static_cast<long long>(current) + line;
        case SB_PAGEUP:
            return static_cast<long long>(current) - page;
        case SB_PAGEDOWN:
            return static_cast<long long>(current) + page;
        case SB_THUMBTRACK:
            return position;
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            // Stands for "as far as possible"; ScrollByOffset later clamps it to the bar's limit.
            return INT_MAX;
        default:
            // An unknown code leaves the position alone. OnHScroll and OnVScroll rely on this when
            // they put 0xFF in the byte of the other axis.
            return current;
    }
}

int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// value * by / over, rounded half away from zero; -1 when over is 0.
int MulDiv(int value, int by, int over) {
    if (over == 0) {
        return -1;
    }
    return ClampToInt(std::llround(static_cast<double>(value) * by / over));
}

// The wheel's distance along one bar: a page for page scrolling, else whole lines, at most a page.
int WheelDistance(int delta, int lines, int steps, int page, int line) {
    if (steps == -1 || lines == WHEEL_PAGESCROLL) {
        // A positive delta moves towards the start of the content, hence the negative page.
        return delta > 0 ? -page : page;
    }
    // Turning down with steps 3 and a line of 5 gives 15; a page of 12 would cut that to 12.
    return ClampToInt(std::min<long long>(static_cast<long long>(steps) * line, page));
}

bool IsPointMessage(uint32_t message) {
    // The wheel message lies above the last range, so AdjustMouseMessage leaves its point as it
    // came.
    return message == WM_NCHITTEST || (message >= 0x00A0 && message <= 0x00A9) ||
           (message >= WM_MOUSEMOVE && message <= 0x0209);
}

// Clears the re-entry guard on every way out.
class UpdateGuard {
  public:
    explicit UpdateGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~UpdateGuard() { flag_ = false; }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

  private:
    bool& flag_;
};

}  // namespace

int GetMouseWheelScrollLines() {
    // Read once per process: a change of the setting while the program runs is not picked up.
    static const int lines = GetWheelScrollLinesSetting().value_or(kDefaultWheelLines);
    return lines;
}

ScrollingMarkupWnd::ScrollingMarkupWnd()
    : verticalBarWidth_(GetSystemMetrics(SM_CXVSCROLL)),
      horizontalBarHeight_(GetSystemMetrics(SM_CYHSCROLL)) {}

void ScrollingMarkupWnd::SetMarkup(std::u16string_view text) {
    MarkupPanelWnd::SetMarkup(text);
    // Before creation there is no client area to measure against; the WM_SIZE sent by CreateWindow
    // does this work through OnSize.
    if (IsCreated()) {
        SetContentSize(MM_TEXT, MeasureMarkup(ClientSize()), {}, {});
        UpdateScrollBars();
    }
}

void ScrollingMarkupWnd::OnSize(WindowSize size) {
    MarkupPanelWnd::OnSize(size);
    SetContentSize(MM_TEXT, MeasureMarkup(size), {}, {});
    UpdateScrollBars();
}

ScrollVector ScrollingMarkupWnd::MeasureMarkup(WindowSize size) {
    markup::Element* element = Element();
    if (element == nullptr) {
        // Without a tree the content has no size, so no bar is needed.
        return {};
    }
    markup::Measure(*element, {double(size.width), double(size.height)});
    markup::Arrange(*element, {0, 0, double(size.width), double(size.height)});
    // The layout has changed the elements' bounds, so the last picture no longer matches them.
    Invalidate();
    double right = 0;
    double bottom = 0;
    Extend(*element, right, bottom);
    // Rounded up so that a fraction of a pixel can still be scrolled to: 100.2 gives 101.
    return {static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))};
}

void ScrollingMarkupWnd::SetContentSize(int mapMode, ScrollVector total, ScrollVector page,
                                        ScrollVector line) {
    const int previousMode = std::exchange(mapMode_, mapMode);
    // A height may come negative, as in mapping modes whose y axis points up; the scroll code
    // counts downwards from 0.
    totalSize_ = {total.x, std::abs(total.y)};
    // The order matters: pages derive from the total and lines from the pages. A height of 800
    // with zero steps gives a page of 80 and a line of 8.
    pageStep_ = {PageOf(totalSize_.x, page.x), PageOf(totalSize_.y, std::abs(page.y))};
    lineStep_ = {LineOf(pageStep_.x, line.x), LineOf(pageStep_.y, std::abs(line.y))};
    if (IsCreated()) {
        UpdateScrollBars();
    }
    if (previousMode != mapMode) {
        Invalidate();
    }
}

ScrollVector ScrollingMarkupWnd::GetScrollOffset() const {
    return {GetScrollPos(Handle(), SB_HORZ), GetScrollPos(Handle(), SB_VERT)};
}

void ScrollingMarkupWnd::ScrollToOffset(ScrollVector offset) {
    // SetScrollPos returns the previous position, so the difference below is the distance moved:
    // from 30 to 50 gives -20. The offset is not clamped here; UpdateScrollBars passes one that
    // GetScrollBarNeeds has already limited.
    const int x = SetScrollPos(Handle(), SB_HORZ, offset.x);
    const int y = SetScrollPos(Handle(), SB_VERT, offset.y);
    ScrollWindow(x - offset.x, y - offset.y);
}

// The content moves under the window; the whole window is drawn again.
void ScrollingMarkupWnd::ScrollWindow(int dx, int dy) {
    if (dx != 0 || dy != 0) {
        Invalidate();
    }
}

void ScrollingMarkupWnd::UpdateScrollBars() {
    // Showing or hiding a bar can change the client area and lead back here through OnSize. The
    // inner call returns at once and the outer one finishes with consistent sizes.
    if (insideUpdate_) {
        return;
    }
    const UpdateGuard guard(insideUpdate_);
    const WindowHandle window = Handle();
    WindowSize client;
    ScrollVector barSizes;
    WindowRect parentGives;
    // The parent may answer with a rectangle of its own for this window; a zero answer, or no
    // parent, means that the bars take their room from this window. The rectangle is on the stack,
    // so the parent may use the pointer only during the call.
    const bool barsInside =
        Parent() == 0 || SendWindowMessage(Parent(), WM_RECALCPARENT, 0,
                                           reinterpret_cast<intptr_t>(&parentGives)) == 0;
    if (!barsInside) {
        client = {parentGives.Width(), parentGives.Height()};
        barSizes = GetScrollBarSizes();
    } else if (!GetTrueClientSize(client, barSizes)) {
        const WindowSize shown = ClientSize();
        // An area too small for the bars loses both of them. An empty one keeps them as they are,
        // and in neither case does the scroll position change here.
        if (shown.width > 0 && shown.height > 0) {
            SwitchScrollBar(window, SB_BOTH, false);
        }
        return;
    }
    const ScrollBarNeeds needs = GetScrollBarNeeds(client, barsInside);
    // What a bar covers is not part of the visible page: 300 x 200 with two bars of 17 leaves 283
    // x 183.
    if (needs.horizontal) {
        client.height -= barSizes.y;
    }
    if (needs.vertical) {
        client.width -= barSizes.x;
    }
    // The position moves before the bars change. Along an axis that loses its bar needs.move is 0,
    // so the content returns to its start and no part stays out of reach.
    ScrollToOffset(needs.move);
    SwitchScrollBar(window, SB_HORZ, needs.horizontal);
    if (needs.horizontal) {
        SetBar(SB_HORZ, client.width, totalSize_.x, needs.range.x);
    }
    SwitchScrollBar(window, SB_VERT, needs.vertical);
    if (needs.vertical) {
        SetBar(SB_VERT, client.height, totalSize_.y, needs.range.y);
    }
}

void ScrollingMarkupWnd::SetBar(int bar, int page, int total, int range) {
    // With a page size set, a bar stops at maximum - page + 1: a total of 500 and a page of 200
    // stop at 499 - 200 + 1 = 300. A negative page is raised to 0, since as an unsigned number it
    // would be huge.
    const ScrollInfo info{0, total - 1, static_cast<uint32_t>(std::max(0, page)), 0};
    if (!SetScrollInfo(Handle(), bar, SIF_PAGE | SIF_RANGE, info)) {
        // Without page support the end itself is the range, 300 in the same example.
        SetScrollRange(Handle(), bar, 0, range);
    }
}

// Works out both bars together, because a bar inside the window takes room from the other axis.
// Example: client 300 x 200, content 290 x 250, bars of 17. The ranges start as -10 and 50, so
// just the vertical bar is needed; it raises the horizontal range to 7, which calls for the second
// bar and raises the vertical range to 67.
ScrollBarNeeds ScrollingMarkupWnd::GetScrollBarNeeds(WindowSize client, bool barsInside) const {
    const ScrollVector barSizes = GetScrollBarSizes();
    ScrollBarNeeds needs;
    needs.range = {totalSize_.x - client.width, totalSize_.y - client.height};
    needs.move = GetScrollOffset();
    needs.horizontal = needs.range.x > 0;
    if (!needs.horizontal) {
        needs.move.x = 0;
    } else if (barsInside) {
        needs.range.y += barSizes.y;
    }
    needs.vertical = needs.range.y > 0;
    if (!needs.vertical) {
        needs.move.y = 0;
    } else if (barsInside) {
        needs.range.x += barSizes.x;
    }
    // The vertical bar took the width the content needed.
    if (needs.vertical && !needs.horizontal && needs.range.x > 0) {
        needs.horizontal = true;
        needs.range.y += barSizes.y;
    }
    // Pulls the position back when the content has shrunk or the window has grown: position 120
    // with a range of 67 becomes 67.
    if (needs.range.x > 0 && needs.move.x >= needs.range.x) {
        needs.move.x = needs.range.x;
    }
    if (needs.range.y > 0 && needs.move.y >= needs.range.y) {
        needs.move.y = needs.range.y;
    }
    return needs;
}

ScrollVector ScrollingMarkupWnd::GetScrollBarSizes() const {
    // With WS_BORDER a bar counts one pixel less, for example 16 instead of 17.
    const int border = (GetWindowStyles(Handle()).style & WS_BORDER) != 0 ? kBorderPixel : 0;
    // Where a separate control stands for the bar, the window's own bar takes no room and its size
    // is 0.
    return {GetScrollBarControl(Handle(), SB_VERT) == 0 ? verticalBarWidth_ - border : 0,
            GetScrollBarControl(Handle(), SB_HORZ) == 0 ? horizontalBarHeight_ - border : 0};
}

bool ScrollingMarkupWnd::GetTrueClientSize(WindowSize& size, ScrollVector& barSizes) const {
    size = ClientSize();
    barSizes = GetScrollBarSizes();
    const uint32_t style = GetWindowStyles(Handle()).style;
    // Adds back what shown bars cover, so the need for bars is judged on the same area whether or
    // not they are visible now: 283 with a bar of 17 gives 300.
    if (barSizes.x != 0 && (style & WS_VSCROLL) != 0) {
        size.width += barSizes.x;
    }
    if (barSizes.y != 0 && (style & WS_HSCROLL) != 0) {
        size.height += barSizes.y;
    }
    return size.width > barSizes.x && size.height > barSizes.y;
}

void ScrollingMarkupWnd::CalcWindowRect(WindowRect& rectangle, AdjustType type) const {
    const WindowStyles styles = GetWindowStyles(Handle());
    // For types other than Outside the client edge is left out of the frame, and no room is added
    // for bars.
    if (type != AdjustType::Outside) {
        AdjustWindowRectEx(rectangle, styles.style, styles.extended & ~WS_EX_CLIENTEDGE);
        return;
    }
    AdjustWindowRectEx(rectangle, 0, styles.extended);
    // Measured after the frame has been added. Content taller than the rectangle widens it by the
    // vertical bar, and wider content makes it taller by the horizontal one.
    const ScrollVector range{totalSize_.x - rectangle.Width(), totalSize_.y - rectangle.Height()};
    const ScrollVector barSizes = GetScrollBarSizes();
    if (range.y > 0) {
        rectangle.right += barSizes.x;
    }
    if (range.x > 0) {
        rectangle.bottom += barSizes.y;
    }
}

// The low byte of the code is for the horizontal axis, the high byte for the vertical one, and
// both share the position. With doScroll false nothing moves and the result tells whether a scroll
// would.
bool ScrollingMarkupWnd::ScrollByCode(uint16_t code, int position, bool doScroll) {
    const ScrollVector current = GetScrollOffset();
    const long long x = Step(code & 0xFF, current.x, position, lineStep_.x, pageStep_.x);
    const long long y = Step(code >> 8, current.y, position, lineStep_.y, pageStep_.y);
    // ScrollByOffset takes distances, so the current position is taken off again: SB_LINEDOWN with
    // a line of 5 ends as 5.
    const bool scrolled =
        ScrollByOffset(ClampToInt(x - current.x), ClampToInt(y - current.y), doScroll);
    if (scrolled && doScroll) {
        Invalidate();
        // Painted at once, so the content follows while the thumb is dragged.
        UpdateWindow();
    }
    return scrolled;
}

// A control that stands for the bar has to be enabled; otherwise the window's own bar shown.
bool ScrollingMarkupWnd::CanScrollAlong(int bar) const {
    const WindowHandle control = GetScrollBarControl(Handle(), bar);
    if (control != 0) {
        return IsWindowEnabled(control);
    }
    return (GetWindowStyles(Handle()).style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

// As CanScrollAlong, but the window's own bar counts even beside a disabled control.
bool ScrollingMarkupWnd::HasUsableBar(int bar) const {
    const WindowHandle control = GetScrollBarControl(Handle(), bar);
    return (control != 0 && IsWindowEnabled(control)) ||
           (GetWindowStyles(Handle()).style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

bool ScrollingMarkupWnd::ScrollByOffset(int dx, int dy, bool doScroll) {
    // An axis without a usable bar does not move, whatever distance was asked for.
    if (!CanScrollAlong(SB_VERT)) {
        dy = 0;
    }
    if (!CanScrollAlong(SB_HORZ)) {
        dx = 0;
    }
    const ScrollVector from = GetScrollOffset();
    const auto target = [this](int current, int delta, int bar) {
        // Clamped from 0 to the bar's limit: position 280 plus 50 with a limit of 300 gives 300.
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(current) + delta, 0,
                                                      GetScrollLimit(Handle(), bar)));
    };
    const ScrollVector to{target(from.x, dx, SB_HORZ), target(from.y, dy, SB_VERT)};
    // At either end nothing moves, and false tells the caller that the scroll had no effect.
    if (to == from) {
        return false;
    }
    if (!doScroll) {
        return true;
    }
    ScrollWindow(from.x - to.x, from.y - to.y);
    if (to.x != from.x) {
        SetScrollPos(Handle(), SB_HORZ, to.x);
    }
    if (to.y != from.y) {
        SetScrollPos(Handle(), SB_VERT, to.y);
    }
    return true;
}

bool ScrollingMarkupWnd::OnMouseWheel(uint32_t keyFlags, int delta) {
    // A wheel turn with Control or Shift held is not used for scrolling.
    if ((keyFlags & (MK_CONTROL | MK_SHIFT)) != 0) {
        return false;
    }
    // The vertical bar has priority; the wheel moves the content sideways when just the horizontal
    // bar is usable.
    const bool vertical = HasUsableBar(SB_VERT);
    if (!vertical && !HasUsableBar(SB_HORZ)) {
        return false;
    }
    const int lines = GetMouseWheelScrollLines();
    // One notch towards the user, delta -120, gives 120 * 3 / 120 = 3 lines down with the default
    // setting.
    const int steps = MulDiv(-delta, lines, kWheelDelta);
    const bool scrolled =
        vertical
            ? ScrollByOffset(0, WheelDistance(delta, lines, steps, pageStep_.y, lineStep_.y), true)
            : ScrollByOffset(WheelDistance(delta, lines, steps, pageStep_.x, lineStep_.x), 0, true);
    if (scrolled) {
        Invalidate();
        UpdateWindow();
    }
    return scrolled;
}

void ScrollingMarkupWnd::OnHScroll(uint8_t code, int position, WindowHandle control) {
    // A control that handles its own notification takes it; only this window's bar scrolls it.
    if (control != 0 && SendWindowMessage(control, kReflectedMessageBase + WM_HSCROLL,
                                          code | static_cast<uintptr_t>(position) << 16, 0) != 0) {
        return;
    }
    // The window's own bar sends 0, which matches when no control stands for it. Once a control
    // does, notifications from other sources are ignored.
    if (control != GetScrollBarControl(Handle(), SB_HORZ)) {
        return;
    }
    // 0xFF in the high byte keeps the vertical position.
    ScrollByCode(static_cast<uint16_t>(0xFF00 | code), position, true);
}

void ScrollingMarkupWnd::OnVScroll(uint8_t code, int position, WindowHandle control) {
    if (control != 0 && SendWindowMessage(control, kReflectedMessageBase + WM_VSCROLL,
                                          code | static_cast<uintptr_t>(position) << 16, 0) != 0) {
        return;
    }
    if (control != GetScrollBarControl(Handle(), SB_VERT)) {
        return;
    }
    // The mirror of OnHScroll: the code goes to the high byte and 0xFF keeps the horizontal
    // position.
    ScrollByCode(static_cast<uint16_t>(code << 8 | 0xFF), position, true);
}

intptr_t ScrollingMarkupWnd::OnMouseActivate() {
    // Wheel messages go to the window with the focus, so a click is enough to make the wheel work
    // here. MA_ACTIVATE still lets that click through to the markup.
    SetFocus(Handle());
    return MA_ACTIVATE;
}

intptr_t ScrollingMarkupWnd::WindowProcedure(uint32_t message, uintptr_t first, intptr_t second) {
    const auto code = static_cast<uint8_t>(first & 0xFF);
    // A scroll position is unsigned; a wheel's delta is signed.
    const int position = static_cast<uint16_t>(first >> 16 & 0xFFFF);
    switch (message) {
        case WM_HSCROLL:
            OnHScroll(code, position, static_cast<WindowHandle>(second));
            return 0;
        case WM_VSCROLL:
            OnVScroll(code, position, static_cast<WindowHandle>(second));
            return 0;
        case WM_MOUSEWHEEL:
            // The cast brings back the sign lost above: a high word of 0xFF88 is 65416 as a
            // position and -120 as a delta.
            return OnMouseWheel(first & 0xFFFF, static_cast<int16_t>(position)) ? 1 : 0;
        case WM_MOUSEACTIVATE:
            return OnMouseActivate();
        default:
            return MarkupPanelWnd::WindowProcedure(message, first, second);
    }
}

void ScrollingMarkupWnd::PrepareDC(PaintDC& dc) {
    if (dc.printing) {
        return;
    }
    const ScrollVector offset = GetScrollOffset();
    // The content's origin moves up and left by the offset, while the paint rectangle moves the
    // other way to name the visible part in content coordinates.
    dc.viewportOrigin = {-double(offset.x), -double(offset.y)};
    dc.paintRect.left += offset.x;
    dc.paintRect.right += offset.x;
    dc.paintRect.top += offset.y;
    dc.paintRect.bottom += offset.y;
}

void ScrollingMarkupWnd::AdjustPaintRect(WindowRect& area) {
    const ScrollVector offset = GetScrollOffset();
    if (offset == ScrollVector{}) {
        return;
    }
    // The left and top edges stay, so the layout area runs from the content's start to the far
    // visible edge: a client height of 200 scrolled by 50 gives 250.
    area.right += offset.x;
    area.bottom += offset.y;
}

void ScrollingMarkupWnd::AdjustMouseMessage(uint32_t message, uintptr_t&, intptr_t& second) {
    const ScrollVector offset = GetScrollOffset();
    // In other messages the second parameter is not a point, such as the size in WM_SIZE, and must
    // pass unchanged.
    if (!IsPointMessage(message) || offset == ScrollVector{}) {
        return;
    }
    // From window to content coordinates: a click at (10, 20) in a view scrolled down by 50
    // reaches the markup as (10, 70).
    second = MakePointParameter(PointX(second) + offset.x, PointY(second) + offset.y);
    Invalidate();
}

}  // namespace qnd
