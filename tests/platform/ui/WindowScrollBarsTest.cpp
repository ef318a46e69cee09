#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/WindowFocus.h"
#include "platform/ui/WindowGeometry.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowScrollBars.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/WindowSystemMetrics.h"

namespace qnd::test {
namespace {

class SizeRecorder : public Window {
  public:
    SizeRecorder() { CreateHandle(); }
    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) override {
        if (message == WM_SIZE) {
            sizes.push_back({PointX(second), PointY(second)});
        }
        if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
            focus.emplace_back(message, first);
        }
        return 0;
    }
    std::vector<WindowSize> sizes;
    std::vector<std::pair<uint32_t, uintptr_t>> focus;
};

TEST(WindowScrollBars, ShownBarsAndTheFrameTakeTheirSpaceFromTheClientAndSayWhenItChanges) {
    SizeRecorder window;
    SetWindowStyles(window.Handle(), {WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE});
    PlaceWindow(window.Handle(), {300, 200});
    EXPECT_TRUE(window.sizes.empty());
    EXPECT_EQ(GetClientSize(window.Handle()), (WindowSize{294, 194}));
    ShowScrollBar(window.Handle(), SB_VERT, true);
    // A bar on a bordered window overlaps the border by a pixel.
    EXPECT_EQ(GetClientSize(window.Handle()), (WindowSize{278, 194}));
    ShowScrollBar(window.Handle(), SB_VERT, true);
    SetSystemMetric(SM_CYHSCROLL, 20);
    ShowScrollBar(window.Handle(), SB_HORZ, true);
    EXPECT_EQ(window.sizes, (std::vector<WindowSize>{{278, 194}, {278, 175}}));
    EXPECT_EQ(ClientArea(window.Handle()).left, 3);
    SetSystemMetric(SM_CYHSCROLL, 17);
}

TEST(WindowScrollBars, PositionStaysWithinWhatThePageLeavesOfTheRange) {
    SizeRecorder window;
    const WindowHandle handle = window.Handle();
    EXPECT_EQ(SetScrollPos(handle, SB_VERT, 50), 0);
    EXPECT_EQ(GetScrollPos(handle, SB_VERT), 0);
    ASSERT_TRUE(SetScrollInfo(handle, SB_VERT, SIF_RANGE | SIF_PAGE, {0, 999, 100, 0}));
    EXPECT_EQ(GetScrollLimit(handle, SB_VERT), 900);
    SetScrollPos(handle, SB_VERT, 5000);
    EXPECT_EQ(GetScrollPos(handle, SB_VERT), 900);
    ASSERT_TRUE(SetScrollInfo(handle, SB_VERT, SIF_PAGE, {0, 0, 5000, 0}));
    EXPECT_EQ(GetScrollInfo(handle, SB_VERT), (ScrollInfo{0, 999, 1000, 0}));
    RefuseScrollPages(handle, true);
    EXPECT_FALSE(SetScrollInfo(handle, SB_VERT, SIF_PAGE, {0, 0, 10, 0}));
    EXPECT_TRUE(SetScrollRange(handle, SB_VERT, 0, 50));
    EXPECT_FALSE(SetScrollInfo(0, SB_VERT, SIF_POS, {}));
}

TEST(WindowScrollBars, AControlStandsForItsBarUntilItGoes) {
    SizeRecorder window;
    const WindowHandle handle = window.Handle();
    {
        SizeRecorder control;
        SetScrollBarControl(handle, SB_HORZ, control.Handle());
        SetScrollRange(handle, SB_HORZ, 0, 400);
        SetScrollPos(handle, SB_HORZ, 30);
        EXPECT_EQ(GetScrollInfo(control.Handle(), SB_CTL), (ScrollInfo{0, 400, 0, 30}));
        EXPECT_EQ(GetScrollInfo(handle, SB_HORZ), (ScrollInfo{0, 400, 0, 30}));
        // Switched off, the control is disabled and the window's own bar stays as it was.
        SwitchScrollBar(handle, SB_BOTH, false);
        EXPECT_FALSE(IsWindowEnabled(control.Handle()));
        SwitchScrollBar(handle, SB_BOTH, true);
        EXPECT_TRUE(IsWindowEnabled(control.Handle()));
        EXPECT_EQ(GetWindowStyles(handle).style, WS_VSCROLL);
    }
    EXPECT_EQ(GetScrollBarControl(handle, SB_HORZ), 0u);
    EXPECT_EQ(GetScrollPos(handle, SB_HORZ), 0);
}

TEST(WindowScrollBars, ThumbShowsThePageAndThePositionWhileTheBarIsEnabled) {
    SizeRecorder window;
    const WindowHandle handle = window.Handle();
    PlaceWindow(handle, {217, 234});
    ShowScrollBar(handle, SB_VERT, true);
    SetScrollInfo(handle, SB_VERT, SIF_RANGE | SIF_PAGE | SIF_POS, {0, 999, 250, 750});
    std::vector<ScrollBarArea> areas = ShownScrollBarAreas(handle);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_TRUE(areas[0].vertical);
    EXPECT_EQ(areas[0].track.left, 200);
    // 200 between the arrows; a quarter of it, at the end.
    EXPECT_EQ(areas[0].thumb.top, 17 + 150);
    EXPECT_EQ(areas[0].thumb.Height(), 50);
    EnableScrollBar(handle, SB_VERT, false);
    EXPECT_EQ(ShownScrollBarAreas(handle)[0].thumb.Height(), 0);
}

TEST(WindowFocus, MovingTheFocusTellsBothWindows) {
    SizeRecorder first;
    SizeRecorder second;
    EXPECT_EQ(SetFocus(first.Handle()), 0u);
    EXPECT_EQ(SetFocus(second.Handle()), first.Handle());
    EXPECT_EQ(GetFocus(), second.Handle());
    EXPECT_EQ(first.focus, (std::vector<std::pair<uint32_t, uintptr_t>>{
                               {WM_SETFOCUS, 0}, {WM_KILLFOCUS, second.Handle()}}));
    second.Destroy();
    EXPECT_EQ(GetFocus(), 0u);
}

}  // namespace
}  // namespace qnd::test
