/*
 * Exercises a scrolling window that shows markup: its bars and their ranges, scrolling by bar,
 * wheel and call, and its painting and clicks. Most tests create the window at a fixed size, give
 * it markup of a known size, send it window messages and then compare the offset, the bar state or
 * the SVG picture. The window belongs to the fixture, so each test starts with a new one, and the
 * size must be set before offsets mean anything. Many expected numbers follow from bars 17 pixels
 * thick.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <stdexcept>
#include <string>

#include "console/ScrollingMarkupWnd.h"
#include "platform/TextConversion.h"
#include "platform/ui/WindowFocus.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowScrollBars.h"
#include "platform/ui/WindowSend.h"
#include "platform/ui/WindowSystemMetrics.h"

namespace qnd::test {
namespace {

// Makes Context public, so that tests can register the handlers that markup refers to by name.
class TestWindow : public ScrollingMarkupWnd {
  public:
    using MarkupPanelWnd::Context;
};

// Answers the reflected scroll messages of a scroll-bar control as it is told to.
class BarControl : public Window {
  public:
    // The handle is created here, so a control can be attached to a window as soon as it is
    // constructed.
    explicit BarControl(intptr_t answer = 0) : answer_(answer) { CreateHandle(); }
    intptr_t OnMessage(uint32_t message, uintptr_t, intptr_t) override {
        // Reflected messages are a control's own notifications sent back to it by its parent. A
        // nonzero answer says that the control has dealt with the message, and the parent should
        // then not scroll.
        return message >= kReflectedMessageBase ? answer_ : 0;
    }

  private:
    intptr_t answer_;
};

// A parent that lays its child out itself and gives it this client rectangle.
class LayoutParent : public Window {
  public:
    explicit LayoutParent(WindowRect given) : given_(given) { CreateHandle(); }
    intptr_t OnMessage(uint32_t message, uintptr_t, intptr_t second) override {
        // The second parameter carries the address of the rectangle to fill in, and the answer of
        // 1 below says that this was done. Other messages get 0 and leave that parameter unread,
        // as it need not be an address for them.
        if (message != WM_RECALCPARENT) {
            return 0;
        }
        *reinterpret_cast<WindowRect*>(second) = given_;
        return 1;
    }

  private:
    WindowRect given_;
};

// One Border of fixed size makes the content exactly width by height, so the tests can work out
// ranges by hand.
std::u16string Content(int width, int height) {
    return u"<Border Width='" + Utf8ToWide(std::to_string(width)) + u"' Height='" +
           Utf8ToWide(std::to_string(height)) + u"'/>";
}

// Packs the code into the low word and the position into the high word. The position is cut to 16
// bits, so 65535 is the largest that can be sent.
uintptr_t ScrollParameter(uint8_t code, int position = 0) {
    return code | static_cast<uintptr_t>(static_cast<uint16_t>(position)) << 16;
}

// The delta goes through 16 bits first, so that a negative one fills just the high word: -120
// becomes 0xFF88. Without that step its sign would spread over the bits above.
uintptr_t WheelParameter(uint32_t keys, int delta) {
    return keys | static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16;
}

class ScrollingMarkupWndTest : public ::testing::Test {
  public:
    // The window is created first, so the markup is measured against a client area that exists. If
    // creation fails, the assertion leaves this helper before the markup is set.
    void Create(WindowSize size, std::u16string_view markup, WindowStyles styles = {WS_CHILD, 0},
                WindowHandle parent = 0) {
        ASSERT_TRUE(window.CreateWindow(parent, styles, size));
        window.SetMarkup(markup);
    }
    intptr_t Send(uint32_t message, uintptr_t first, intptr_t second = 0) {
        return SendWindowMessage(window.Handle(), message, first, second);
    }
    ScrollVector Offset() const { return window.GetScrollOffset(); }

    TestWindow window;
};

TEST_F(ScrollingMarkupWndTest, DerivedStepsAreTenthsWithThreeAsTheSmallestLine) {
    struct Case {
        ScrollVector total, page, line;
        ScrollVector pageStep, lineStep;
    };
    // A step given as 0 is derived: the page is a tenth of the total and the line a tenth of the
    // page. For 1000 that is 100 and 10. For 50 the page is 5 and the line would round to 0, so it
    // becomes 3. For 5 and 9 the page itself is 0 and the line stays 0 too. Given steps lose their
    // sign: -30 counts as 30 and -7 as 7, while the line missing beside a page of 40 becomes 4.
    for (const Case& c :
         {Case{{1000, 1000}, {}, {}, {100, 100}, {10, 10}}, Case{{50, 50}, {}, {}, {5, 5}, {3, 3}},
          Case{{5, 9}, {}, {}, {0, 0}, {0, 0}},
          Case{{1000, -1000}, {40, -30}, {0, -7}, {40, 30}, {4, 7}}}) {
        window.SetContentSize(MM_TEXT, c.total, c.page, c.line);
        EXPECT_EQ(window.PageStep(), c.pageStep) << c.total.x;
        EXPECT_EQ(window.LineStep(), c.lineStep) << c.total.x;
        EXPECT_EQ(window.MapMode(), MM_TEXT);
    }
}

TEST_F(ScrollingMarkupWndTest, ContentLargerThanTheWindowShowsBarsSizedToIt) {
    Create({300, 200}, Content(1000, 2000));
    const WindowHandle handle = window.Handle();
    EXPECT_EQ(window.TotalSize(), (ScrollVector{1000, 2000}));
    EXPECT_NE(GetWindowStyles(handle).style & WS_VSCROLL, 0u);
    EXPECT_NE(GetWindowStyles(handle).style & WS_HSCROLL, 0u);
    // Each bar takes 17 pixels from the other direction: 300 - 17 = 283 and 200 - 17 = 183.
    EXPECT_EQ(window.ClientSize(), (WindowSize{283, 183}));
    // With a page set, the maximum is the last content position, 1999, and not the largest offset.
    // The furthest the bar can go is 1999 - 183 + 1 = 1817, which is the content height less the
    // client height.
    EXPECT_EQ(GetScrollInfo(handle, SB_VERT), (ScrollInfo{0, 1999, 183, 0}));
    EXPECT_EQ(GetScrollInfo(handle, SB_HORZ), (ScrollInfo{0, 999, 283, 0}));
    EXPECT_FALSE(window.InsideUpdate());

    // Smaller content takes the bars away.
    window.SetMarkup(Content(100, 100));
    // Both bars must go together, and the client then gets back its full size.
    EXPECT_EQ(GetWindowStyles(handle).style & (WS_VSCROLL | WS_HSCROLL), 0u);
    EXPECT_EQ(window.ClientSize(), (WindowSize{300, 200}));
}

TEST_F(ScrollingMarkupWndTest, ScrollCodesMoveWithinTheRange) {
    // Client 283 x 183 of 1000 x 2000: limits 717 and 1817, pages 100 and 200, lines 10 and 20.
    Create({300, 200}, Content(1000, 2000));
    struct Case {
        bool vertical;
        uint8_t code;
        int start;
        int position;
        int expected;
    };
    // Steps that would pass an end stop there: a page down from 1700 would reach 1900 and is held
    // at 1817. Dragging moves the content through the tracking code, so the thumb position code
    // leaves the offset at 500, as code 8 does.
    const Case cases[] = {
        {true, SB_LINEUP, 0, 0, 0},
        {true, SB_LINEUP, 500, 0, 480},
        {true, SB_LINEDOWN, 0, 0, 20},
        {true, SB_LINEDOWN, 1817, 0, 1817},
        {true, SB_PAGEUP, 500, 0, 300},
        {true, SB_PAGEUP, 100, 0, 0},
        {true, SB_PAGEDOWN, 500, 0, 700},
        {true, SB_PAGEDOWN, 1700, 0, 1817},
        {true, SB_THUMBTRACK, 500, 900, 900},
        {true, SB_THUMBTRACK, 0, 30000, 1817},
        // The position is an unsigned 16-bit number.
        {true, SB_THUMBTRACK, 500, 32768, 1817},
        {true, SB_THUMBTRACK, 500, 65535, 1817},
        {false, SB_THUMBTRACK, 100, 40000, 717},
        {true, SB_THUMBPOSITION, 500, 9, 500},
        {true, SB_TOP, 1817, 0, 0},
        {true, SB_BOTTOM, 0, 0, 1817},
        {true, SB_BOTTOM, 500, 0, 1817},
        {true, 8, 500, 0, 500},
        {false, SB_LINEDOWN, 0, 0, 10},
        {false, SB_PAGEDOWN, 650, 0, 717},
        {false, SB_BOTTOM, 0, 0, 717},
        {false, SB_PAGEUP, 717, 0, 617},
        {false, SB_TOP, 300, 0, 0},
    };
    for (const Case& c : cases) {
        // Sets both axes before each case, so that nothing is carried over from the case before.
        window.ScrollToOffset(c.vertical ? ScrollVector{0, c.start} : ScrollVector{c.start, 0});
        Send(c.vertical ? WM_VSCROLL : WM_HSCROLL, ScrollParameter(c.code, c.position));
        const ScrollVector offset = Offset();
        EXPECT_EQ(c.vertical ? offset.y : offset.x, c.expected)
            << (c.vertical ? "vertical" : "horizontal") << " code " << int(c.code) << " from "
            << c.start;
        // A vertical code must not move the content sideways, nor a horizontal one up or down.
        EXPECT_EQ(c.vertical ? offset.x : offset.y, 0);
    }
}

TEST_F(ScrollingMarkupWndTest, ScrollByCodeSaysWhetherItMovedAndScrollsOnlyWhenAsked) {
    Create({300, 200}, Content(1000, 2000));
    // The low byte is the horizontal code and the high byte the vertical one, with 0xFF for an
    // axis that is to stay put. A line up from the top has nowhere to go, hence false.
    EXPECT_FALSE(window.ScrollByCode(SB_LINEUP << 8 | 0xFF, 0, true));
    // With false as the last argument the call tells whether it would move, and the offset checked
    // next is still 0.
    EXPECT_TRUE(window.ScrollByCode(SB_BOTTOM << 8 | SB_BOTTOM, 0, false));
    EXPECT_EQ(Offset(), (ScrollVector{0, 0}));
    EXPECT_TRUE(window.ScrollByCode(SB_BOTTOM << 8 | SB_BOTTOM, 0, true));
    EXPECT_EQ(Offset(), (ScrollVector{717, 1817}));
    // The scroll painted at once.
    EXPECT_FALSE(window.IsInvalidated());
}

TEST_F(ScrollingMarkupWndTest, BarNeedsForContentAgainstTheClientWithBarsInsideAndOutside) {
    struct Case {
        const char* name;
        ScrollVector total;
        bool inside;
        bool horizontal, vertical;
        ScrollVector range;
    };
    // Client 200 x 100, bars 17.
    const Case cases[] = {
        {"smaller", {150, 80}, true, false, false, {-50, -20}},
        {"smaller", {150, 80}, false, false, false, {-50, -20}},
        {"wider", {300, 80}, true, true, false, {100, -3}},
        {"wider", {300, 80}, false, true, false, {100, -20}},
        {"wider, its bar makes it taller", {300, 90}, true, true, true, {117, 7}},
        {"wider, its bar makes it taller", {300, 90}, false, true, false, {100, -10}},
        {"taller", {150, 300}, true, false, true, {-33, 200}},
        {"taller", {150, 300}, false, false, true, {-50, 200}},
        {"taller, its bar makes it wider", {190, 300}, true, true, true, {7, 217}},
        {"taller, its bar makes it wider", {190, 300}, false, false, true, {-10, 200}},
        {"both", {300, 300}, true, true, true, {117, 217}},
        {"both", {300, 300}, false, true, true, {100, 200}},
    };
    for (const Case& c : cases) {
        // No window is created in this test: the needs are worked out from the content size and
        // the client size passed in.
        window.SetContentSize(MM_TEXT, c.total, {}, {});
        const ScrollBarNeeds needs = window.GetScrollBarNeeds({200, 100}, c.inside);
        const std::string where = std::string(c.name) + (c.inside ? ", inside" : ", outside");
        EXPECT_EQ(needs.horizontal, c.horizontal) << where;
        EXPECT_EQ(needs.vertical, c.vertical) << where;
        EXPECT_EQ(needs.range, c.range) << where;
        // The offset is 0 throughout, so no case has anything to move back.
        EXPECT_EQ(needs.move, (ScrollVector{0, 0})) << where;
    }
}

TEST_F(ScrollingMarkupWndTest, ContentThatShrinksUnderTheOffsetMovesItToTheNewEnd) {
    Create({300, 200}, Content(1000, 2000));
    // This lies just within the old limits of 717 and 1817.
    window.ScrollToOffset({700, 1800});
    window.SetMarkup(Content(400, 500));
    // The new limits are 400 - 283 = 117 and 500 - 183 = 317. Keeping the old offset would show
    // empty space past the end of the content.
    EXPECT_EQ(Offset(), (ScrollVector{117, 317}));
    window.SetMarkup(Content(250, 150));
    // This content fits without bars, so both offsets go back to 0.
    EXPECT_EQ(Offset(), (ScrollVector{0, 0}));
}

TEST_F(ScrollingMarkupWndTest, ParentLayoutPutsTheBarsOutsideTheGivenClient) {
    // Taller by 50 in a 300 x 200 client: inside, the vertical bar would need the horizontal
    // one too; outside it does not.
    LayoutParent parent({0, 0, 300, 200});
    Create({300, 200}, Content(300, 250), {WS_CHILD, 0}, parent.Handle());
    const uint32_t style = GetWindowStyles(window.Handle()).style;
    EXPECT_NE(style & WS_VSCROLL, 0u);
    EXPECT_EQ(style & WS_HSCROLL, 0u);
    // The page is the full 200 that the parent gave. With the bars inside, a horizontal bar would
    // have left 183.
    EXPECT_EQ(GetScrollInfo(window.Handle(), SB_VERT).page, 200u);
}

TEST_F(ScrollingMarkupWndTest, WindowTooSmallForBarsSwitchesThemOff) {
    Create({300, 200}, Content(1000, 100));
    ASSERT_NE(GetWindowStyles(window.Handle()).style & WS_HSCROLL, 0u);
    // 10 wide leaves no room for a vertical bar of 17.
    SetWindowSize(window.Handle(), {10, 200});
    // The content is still far wider than the window, but lack of room for the bars outweighs the
    // need for them.
    EXPECT_EQ(GetWindowStyles(window.Handle()).style & (WS_VSCROLL | WS_HSCROLL), 0u);
    EXPECT_EQ(window.ClientSize(), (WindowSize{10, 200}));
}

TEST_F(ScrollingMarkupWndTest, BarThatRefusesAPageGetsThePlainRange) {
    // Creates the window without the helper, because the refusal has to be in place before the
    // markup first sets the bars.
    ASSERT_TRUE(window.CreateWindow(0, {WS_CHILD, 0}, {300, 200}));
    RefuseScrollPages(window.Handle(), true);
    window.SetMarkup(Content(1000, 2000));
    // Without a page the maximum must itself be the largest offset: 2000 - 183 = 1817. A maximum
    // of 1999 would let the content scroll beyond its end. Sideways it is 1000 - 283 = 717.
    EXPECT_EQ(GetScrollInfo(window.Handle(), SB_VERT), (ScrollInfo{0, 1817, 0, 0}));
    EXPECT_EQ(GetScrollInfo(window.Handle(), SB_HORZ), (ScrollInfo{0, 717, 0, 0}));
}

TEST_F(ScrollingMarkupWndTest, BarSizesLoseTheBorderPixelAndSkipBarsWithControls) {
    Create({300, 200}, Content(10, 10), {WS_CHILD | WS_BORDER, 0});
    EXPECT_EQ(window.VerticalBarWidth(), 17);
    EXPECT_EQ(window.HorizontalBarHeight(), 17);
    // On a window with a border each bar counts one pixel less, 17 - 1 = 16, although the two
    // getters above still give the full 17.
    EXPECT_EQ(window.GetScrollBarSizes(), (ScrollVector{16, 16}));
    BarControl control;
    SetScrollBarControl(window.Handle(), SB_VERT, control.Handle());
    // The vertical bar now has a control of its own and takes no space from the window, so its
    // part is 0, while the horizontal one stays at 16.
    EXPECT_EQ(window.GetScrollBarSizes(), (ScrollVector{0, 16}));
}

TEST_F(ScrollingMarkupWndTest, CalcWindowRectAddsTheFrameAndTheBarsTheContentNeeds) {
    Create({300, 200}, Content(500, 100), {WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE});
    WindowRect border{0, 0, 300, 200};
    window.CalcWindowRect(border, AdjustType::Border);
    // The border adds one pixel on each side: the left edge moves from 0 to -1 and the width grows
    // from 300 to 302.
    EXPECT_EQ(border.left, -1);
    EXPECT_EQ(border.Width(), 302);
    // Outside: the client edge, then the horizontal bar as the content is wider.
    WindowRect outside{0, 0, 300, 200};
    window.CalcWindowRect(outside, AdjustType::Outside);
    // The client edge adds two pixels on each side. The content is 500 wide and 100 high, so only
    // the height also grows by a bar, counted as 16 because of the border.
    EXPECT_EQ(outside.Width(), 304);
    EXPECT_EQ(outside.Height(), 204 + 16);
}

TEST_F(ScrollingMarkupWndTest, ScrollMessagesFromControlsScrollOnlyThroughTheWindowsOwnControl) {
    Create({300, 200}, Content(1000, 2000));
    BarControl foreign;
    // The last argument names the control that sent the message. This one is not attached to the
    // window, so the message must be ignored.
    Send(WM_VSCROLL, ScrollParameter(SB_LINEDOWN), static_cast<intptr_t>(foreign.Handle()));
    EXPECT_EQ(Offset().y, 0);

    BarControl own;
    SetScrollBarControl(window.Handle(), SB_VERT, own.Handle());
    // Gives the newly attached control its range. The tests do this after each change of control
    // that a scroll message follows.
    window.UpdateScrollBars();
    Send(WM_VSCROLL, ScrollParameter(SB_LINEDOWN), static_cast<intptr_t>(own.Handle()));
    EXPECT_EQ(Offset().y, 20);
    // The control has to follow the scroll too, or its thumb would no longer match the content.
    EXPECT_EQ(GetScrollPos(own.Handle(), SB_CTL), 20);

    // A control that handles its own notification keeps it.
    BarControl handling(1);
    SetScrollBarControl(window.Handle(), SB_VERT, handling.Handle());
    window.UpdateScrollBars();
    Send(WM_VSCROLL, ScrollParameter(SB_LINEDOWN), static_cast<intptr_t>(handling.Handle()));
    // A line down would have given 20. The control's answer of 1 holds the window back.
    EXPECT_EQ(Offset().y, 0);
    // Nor does a disabled control scroll.
    SetScrollBarControl(window.Handle(), SB_VERT, own.Handle());
    EnableWindow(own.Handle(), false);
    // The 50 lies well within the limit, so the refusal comes from the disabled control.
    EXPECT_FALSE(window.ScrollByOffset(0, 50, true));
}

TEST_F(ScrollingMarkupWndTest, WheelScrollsLinesAtMostAPageAndNothingWithCtrlOrShift) {
    // The system's default of 3 lines; pages 200, lines 20, limit 1817.
    Create({300, 200}, Content(1000, 2000));
    struct Case {
        uint32_t keys;
        int delta;
        int start;
        int expected;
    };
    // One notch is a delta of 120 and moves 3 lines of 20, so 500 becomes 440 going up and 560
    // going down. Ten notches would be 600 pixels but are cut to one page, giving 700. A delta of
    // 40 is less than a notch and moves a whole page, to 300. From 1800 a notch would reach 1860
    // and stops at the limit of 1817.
    for (const Case& c :
         {Case{0, 120, 500, 440}, Case{0, -120, 500, 560}, Case{0, -240, 500, 620},
          Case{0, -1200, 500, 700}, Case{0, 40, 500, 300}, Case{0, -120, 1800, 1817},
          Case{MK_CONTROL, -120, 500, 500}, Case{MK_SHIFT, 120, 500, 500}}) {
        window.ScrollToOffset({0, c.start});
        const intptr_t scrolled = Send(WM_MOUSEWHEEL, WheelParameter(c.keys, c.delta));
        EXPECT_EQ(Offset().y, c.expected) << c.keys << " " << c.delta << " from " << c.start;
        // The answer to the message must be nonzero exactly when the content moved.
        EXPECT_EQ(scrolled != 0, c.expected != c.start);
        EXPECT_EQ(Offset().x, 0);
    }
}

TEST_F(ScrollingMarkupWndTest, WheelScrollsSidewaysWhenOnlyAHorizontalBarIsUsable) {
    // Only wider: a horizontal bar, page 100, line 10.
    Create({300, 200}, Content(1000, 100));
    ASSERT_EQ(GetWindowStyles(window.Handle()).style & WS_VSCROLL, 0u);
    EXPECT_NE(Send(WM_MOUSEWHEEL, WheelParameter(0, -120)), 0);
    // With no vertical bar the notch goes to the horizontal one: 3 lines of 10.
    EXPECT_EQ(Offset(), (ScrollVector{30, 0}));
    // Without any usable bar the wheel does nothing.
    window.SetMarkup(Content(10, 10));
    EXPECT_EQ(Send(WM_MOUSEWHEEL, WheelParameter(0, -120)), 0);
}

// The wheel setting is read once per module; each of these runs in a process of its own.
TEST_F(ScrollingMarkupWndTest, WheelWithOneLineScrollsAPage) {
    // Comes before the first wheel message, as a later change would not be seen once the setting
    // has been read.
    SetWheelScrollLinesSetting(1);
    Create({300, 200}, Content(1000, 2000));
    window.ScrollToOffset({0, 500});
    Send(WM_MOUSEWHEEL, WheelParameter(0, 120));
    // A setting of one line moves a page of 200, not one line of 20.
    EXPECT_EQ(Offset().y, 300);
}

TEST_F(ScrollingMarkupWndTest, WheelWithPageScrollingScrollsAPageEitherWay) {
    // This value asks for whole pages and must not be multiplied by the line height as a count of
    // lines.
    SetWheelScrollLinesSetting(WHEEL_PAGESCROLL);
    Create({300, 200}, Content(1000, 2000));
    window.ScrollToOffset({0, 500});
    Send(WM_MOUSEWHEEL, WheelParameter(0, -120));
    EXPECT_EQ(Offset().y, 700);
    Send(WM_MOUSEWHEEL, WheelParameter(0, 120));
    EXPECT_EQ(Offset().y, 500);
}

TEST_F(ScrollingMarkupWndTest, UnreadableWheelSettingGivesThreeLines) {
    SetWheelScrollLinesSetting(std::nullopt);
    EXPECT_EQ(GetMouseWheelScrollLines(), 3);
}

TEST_F(ScrollingMarkupWndTest, MouseActivationTakesTheFocus) {
    Create({300, 200}, Content(10, 10));
    EXPECT_EQ(Send(WM_MOUSEACTIVATE, 0), MA_ACTIVATE);
    EXPECT_EQ(GetFocus(), window.Handle());
}

// The text has a click handler, so a press on it is one that the window has to follow until the
// button is released. The two pages use different names and texts, which tells them apart both in
// the element tree and in the picture.
constexpr char16_t kOldPage[] =
    u"<StackPanel><TextBlock Name='old' Text='old page' Click='press'/></StackPanel>";
constexpr char16_t kNewPage[] = u"<StackPanel><TextBlock Name='new' Text='new page'/></StackPanel>";

TEST_F(ScrollingMarkupWndTest, MarkupSetWhileTheButtonIsHeldWaitsUntilItIsReleased) {
    BarControl other;
    struct Release {
        const char* name;
        std::function<void(ScrollingMarkupWndTest&)> act;
    };
    const Release releases[] = {
        {"button up", [](ScrollingMarkupWndTest& t) { t.Send(WM_LBUTTONUP, 0, 0); }},
        {"focus lost",
         [&other](ScrollingMarkupWndTest& t) {
             // The window needs the focus first, or giving it to the other control would take
             // nothing away from it.
             SetFocus(t.window.Handle());
             SetFocus(other.Handle());
         }},
        {"mouse left", [](ScrollingMarkupWndTest& t) { t.Send(WM_MOUSELEAVE, 0, 0); }},
    };
    ASSERT_TRUE(window.CreateWindow(0, {WS_CHILD, 0}, {300, 200}));
    window.Context().SetClickHandler("press", [] {});
    for (const Release& release : releases) {
        // The press of the pass before has ended, so this page is taken at once and each pass
        // begins in the same state.
        window.SetMarkup(kOldPage);
        // Painting lays the page out, so that the press at 5, 5 finds the text.
        Send(WM_PAINT, 0);
        Send(WM_LBUTTONDOWN, 0, MakePointParameter(5, 5));
        ASSERT_TRUE(window.MouseDown()) << release.name;
        window.SetMarkup(kNewPage);
        // The new page is held as the pending element while the old one stays in use, so the
        // element under the mouse is not replaced in the middle of a click. The next paint must
        // still draw the old page.
        EXPECT_NE(window.PendingElement(), nullptr) << release.name;
        Send(WM_PAINT, 0);
        EXPECT_NE(window.Picture().find(">old page<"), std::string::npos) << release.name;
        release.act(*this);
        EXPECT_FALSE(window.MouseDown()) << release.name;
        EXPECT_EQ(window.PendingElement(), nullptr) << release.name;
        // The new page is in place as soon as the press ends, before any further paint.
        EXPECT_NE(window.FindName("new"), nullptr) << release.name;
        Send(WM_PAINT, 0);
        EXPECT_NE(window.Picture().find(">new page<"), std::string::npos) << release.name;
    }
}

TEST_F(ScrollingMarkupWndTest, PaintNestedInDrawingSkipsTheElement) {
    ASSERT_TRUE(window.CreateWindow(0, {WS_CHILD, 0}, {300, 200}));
    std::string nested;
    bool nestedWhileRendering = false;
    // The Loaded handler runs while the page is being drawn, so the paint message it sends arrives
    // inside the outer paint. The inner picture is copied at once, because the outer paint
    // replaces it when it ends.
    window.Context().SetClickHandler("loaded", [&] {
        nestedWhileRendering = window.Rendering();
        Send(WM_PAINT, 0);
        nested = window.Picture();
    });
    window.SetMarkup(u"<StackPanel Loaded='loaded'><TextBlock Text='content'/></StackPanel>");
    Send(WM_PAINT, 0);
    EXPECT_TRUE(nestedWhileRendering);
    // The inner paint still gives a picture, but without the content. Drawing the element again
    // from inside its own drawing would run this handler once more, without end.
    EXPECT_EQ(nested.find(">content<"), std::string::npos) << nested;
    EXPECT_NE(nested.find("<svg"), std::string::npos);
    EXPECT_NE(window.Picture().find(">content<"), std::string::npos);
    EXPECT_FALSE(window.Rendering());
}

TEST_F(ScrollingMarkupWndTest, APaintThatThrowsLeavesTheNextPaintWhole) {
    ASSERT_TRUE(window.CreateWindow(0, {WS_CHILD, 0}, {300, 200}));
    window.Context().SetClickHandler("loaded", [] { throw std::runtime_error("drawing failed"); });
    window.SetMarkup(u"<StackPanel Loaded='loaded'><TextBlock Text='content'/></StackPanel>");
    EXPECT_THROW(Send(WM_PAINT, 0), std::runtime_error);
    // The rendering flag must be cleared on the way out of the exception. If it stayed set, the
    // next paint would be taken for a nested one and would skip the content.
    EXPECT_FALSE(window.Rendering());
    // Replaces the handler that throws, so that the next paint can finish.
    window.Context().SetClickHandler("loaded", [] {});
    Send(WM_PAINT, 0);
    EXPECT_NE(window.Picture().find(">content<"), std::string::npos) << window.Picture();
}

TEST_F(ScrollingMarkupWndTest, ClicksHitTheScrolledContent) {
    ASSERT_TRUE(window.CreateWindow(0, {WS_CHILD, 0}, {300, 200}));
    int clicks = 0;
    window.Context().SetClickHandler("far", [&clicks] { ++clicks; });
    window.SetMarkup(
        u"<StackPanel><Border Height='1500'/><TextBlock Text='far away' Click='far'/>"
        u"<Border Height='500'/></StackPanel>");
    // The same client point is used for both clicks. At offset 0 it lies over the first Border,
    // which is 1500 high, so the first click hits nothing.
    const intptr_t point = MakePointParameter(5, 105);
    Send(WM_LBUTTONDOWN, 0, point);
    Send(WM_LBUTTONUP, 0, point);
    EXPECT_EQ(clicks, 0);
    // Scrolling paints, which lays the page out over the scrolled area.
    window.ScrollByCode(SB_THUMBTRACK << 8 | 0xFF, 1400, true);
    Send(WM_LBUTTONDOWN, 0, point);
    Send(WM_LBUTTONUP, 0, point);
    // At offset 1400 the client height of 105 is 1505 in the content, 5 pixels into the text that
    // begins at 1500.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollingMarkupWndTest, PictureShowsTheScrolledPartAndTheShownBars) {
    Create({300, 200},
           u"<StackPanel><Border Height='1500'/><TextBlock Text='far away'/>"
           u"<Border Height='500'/></StackPanel>");
    window.ScrollToOffset({0, 1400});
    Send(WM_PAINT, 0);
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_string(window.Picture().c_str())) << window.Picture();
    const pugi::xml_node root = svg.child("svg");
    EXPECT_STREQ(root.attribute("width").value(), "300");
    // The content is drawn moved up by the offset, hence the negative value.
    EXPECT_TRUE(root.select_node("//g[@transform='translate(0,-1400)']/text[.='far away']"));
    const pugi::xml_node bar = root.find_child_by_attribute("g", "class", "vertical-scroll-bar");
    ASSERT_NE(bar, pugi::xml_node());
    // The content is no wider than the window, so the picture must have no horizontal bar.
    EXPECT_EQ(root.find_child_by_attribute("g", "class", "horizontal-scroll-bar"),
              pugi::xml_node());
    // The bar is read by the order of its children, the track first and the thumb after it.
    const pugi::xml_node track = bar.first_child();
    const pugi::xml_node thumb = track.next_sibling();
    // The track begins at 300 - 17 = 283 and keeps the full height of 200, as no horizontal bar
    // cuts it short.
    EXPECT_STREQ(track.attribute("x").value(), "283");
    EXPECT_STREQ(track.attribute("height").value(), "200");
    // The thumb is a tenth of the track's free part, far down it.
    EXPECT_GT(thumb.attribute("y").as_double(), 100);
    EXPECT_LT(thumb.attribute("height").as_double(), 30);
}

}  // namespace
}  // namespace qnd::test
