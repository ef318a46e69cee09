// A markup window whose content scrolls when it is larger than the window: by scroll codes, by
// offsets and by the mouse wheel. Mouse points are moved into content coordinates so that the
// markup hit-tests what is shown.
#pragma once

#include "console/MarkupPanelWnd.h"

namespace qnd {

inline constexpr int MM_TEXT = 1;

// Scroll codes of WM_HSCROLL and WM_VSCROLL.
inline constexpr uint8_t SB_LINEUP = 0;
inline constexpr uint8_t SB_LINEDOWN = 1;
inline constexpr uint8_t SB_PAGEUP = 2;
inline constexpr uint8_t SB_PAGEDOWN = 3;
inline constexpr uint8_t SB_THUMBTRACK = 5;
inline constexpr uint8_t SB_TOP = 6;
inline constexpr uint8_t SB_BOTTOM = 7;

struct ScrollVector {
    int x = 0;
    int y = 0;
    bool operator==(const ScrollVector&) const = default;
};

// The lines one wheel notch scrolls, decided once: 3, as no wheel setting is kept here.
int GetMouseWheelScrollLines();

class ScrollingMarkupWnd : public MarkupPanelWnd {
  public:
    void SetMarkup(std::u16string_view text) override;

    // A zero page or line step is derived: a tenth of the total, a tenth of the page (at least 3).
    void SetContentSize(int mapMode, ScrollVector total, ScrollVector page, ScrollVector line);
    // The low byte of the code moves x, the high byte y; 0xFF leaves a coordinate.
    virtual bool ScrollByCode(uint16_t code, int position, bool doScroll);
    // Clamped to the content; false when nothing moves.
    virtual bool ScrollByOffset(int dx, int dy, bool doScroll);
    bool OnMouseWheel(uint32_t keyFlags, int delta);

    ScrollVector TotalSize() const { return totalSize_; }
    ScrollVector PageStep() const { return pageStep_; }
    ScrollVector LineStep() const { return lineStep_; }
    ScrollVector ScrollOffset() const { return offset_; }

  protected:
    intptr_t WindowProcedure(uint32_t message, uintptr_t first, intptr_t second) override;
    void OnSize(WindowSize size) override;
    void AdjustPaintRect(markup::Rect& area) override;
    markup::Point PaintOrigin() const override { return {double(offset_.x), double(offset_.y)}; }
    void AdjustMouseMessage(uint32_t message, uintptr_t& first, intptr_t& second) override;

  private:
    ScrollVector MeasureMarkup(WindowSize size);
    ScrollVector ScrollLimit() const;

    int mapMode_ = 0;
    ScrollVector totalSize_;
    ScrollVector pageStep_;
    ScrollVector lineStep_;
    ScrollVector offset_;
};

}  // namespace qnd
