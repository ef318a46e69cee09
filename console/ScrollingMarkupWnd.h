// A markup window whose content scrolls when it is larger than the client area: the window's
// scroll bars (or the scroll-bar controls that stand for them) are sized to the measured
// content, and it scrolls by scroll codes, by offsets and by the mouse wheel. The scroll offset
// is the bars' positions; painting and mouse points follow it.
#pragma once

#include "console/MarkupPanelWnd.h"

namespace qnd {

inline constexpr int MM_TEXT = 1;
// The framework's request to a parent to lay out its children; a parent that answers non-zero
// has written the child's client rectangle into the second parameter.
inline constexpr uint32_t WM_RECALCPARENT = 0x0368;
inline constexpr uint32_t WM_NCHITTEST = 0x0084;

// Scroll codes of WM_HSCROLL and WM_VSCROLL.
inline constexpr uint8_t SB_LINEUP = 0;
inline constexpr uint8_t SB_LINEDOWN = 1;
inline constexpr uint8_t SB_PAGEUP = 2;
inline constexpr uint8_t SB_PAGEDOWN = 3;
inline constexpr uint8_t SB_THUMBPOSITION = 4;
inline constexpr uint8_t SB_THUMBTRACK = 5;
inline constexpr uint8_t SB_TOP = 6;
inline constexpr uint8_t SB_BOTTOM = 7;

struct ScrollVector {
    int x = 0;
    int y = 0;
    bool operator==(const ScrollVector&) const = default;
};

// Which bars the content needs in a client size, the bars' scroll ranges and the position
// the content has to move to so that it stays in range.
struct ScrollBarNeeds {
    bool horizontal = false;
    bool vertical = false;
    ScrollVector range;
    ScrollVector move;
};

enum class AdjustType { Border, Outside };

// The lines one wheel notch scrolls, decided at the first call: the system's setting, 3 when
// it cannot be read; WHEEL_PAGESCROLL asks for a page.
int GetMouseWheelScrollLines();

class ScrollingMarkupWnd : public MarkupPanelWnd {
  public:
    ScrollingMarkupWnd();

    void SetMarkup(std::u16string_view text) override;

    // A zero page or line step is derived: a tenth of the total, a tenth of the page (3 when
    // that is 0 for a page that is not).
    void SetContentSize(int mapMode, ScrollVector total, ScrollVector page, ScrollVector line);
    void UpdateScrollBars();
    ScrollBarNeeds GetScrollBarNeeds(WindowSize client, bool barsInside) const;
    // The space each bar of the window's own takes; 0 for a bar a control stands for.
    ScrollVector GetScrollBarSizes() const;
    // The client size with the space of the shown bars added back; false when it has no room
    // for the bars.
    bool GetTrueClientSize(WindowSize& size, ScrollVector& barSizes) const;
    ScrollVector GetScrollOffset() const;
    void ScrollToOffset(ScrollVector offset);
    void CalcWindowRect(WindowRect& rectangle, AdjustType type) const;

    // The low byte of the code moves x, the high byte y; 0xFF leaves a coordinate.
    virtual bool ScrollByCode(uint16_t code, int position, bool doScroll);
    // Clamped to the bars' limits; only along bars that can scroll; false when nothing moves.
    virtual bool ScrollByOffset(int dx, int dy, bool doScroll);
    bool OnMouseWheel(uint32_t keyFlags, int delta);
    void OnHScroll(uint8_t code, int position, WindowHandle control);
    void OnVScroll(uint8_t code, int position, WindowHandle control);

    int MapMode() const { return mapMode_; }
    ScrollVector TotalSize() const { return totalSize_; }
    ScrollVector PageStep() const { return pageStep_; }
    ScrollVector LineStep() const { return lineStep_; }
    int VerticalBarWidth() const { return verticalBarWidth_; }
    int HorizontalBarHeight() const { return horizontalBarHeight_; }
    bool InsideUpdate() const { return insideUpdate_; }

  protected:
    intptr_t WindowProcedure(uint32_t message, uintptr_t first, intptr_t second) override;
    void OnSize(WindowSize size) override;
    void AdjustPaintRect(WindowRect& area) override;
    void PrepareDC(PaintDC& dc) override;
    void AdjustMouseMessage(uint32_t message, uintptr_t& first, intptr_t& second) override;
    intptr_t OnMouseActivate();

  private:
    ScrollVector MeasureMarkup(WindowSize size);
    void ScrollWindow(int dx, int dy);
    void SetBar(int bar, int page, int total, int range);
    bool CanScrollAlong(int bar) const;
    bool HasUsableBar(int bar) const;

    int mapMode_ = 0;
    ScrollVector totalSize_;
    ScrollVector pageStep_;
    ScrollVector lineStep_;
    int verticalBarWidth_;
    int horizontalBarHeight_;
    bool insideUpdate_ = false;
};

}  // namespace qnd
