/*
 * Drives a modal property sheet and a property grid from code, with no user at the screen, and
 * checks what their pages were asked to do. In the sheet tests, three recording pages append to
 * one shared log while a modal driver plays the user inside DoModal, so the log shows both which
 * callbacks ran and in what order. In the grid tests, a page is created directly, texts are
 * entered into its grid by caption, and the bound variables and received notifications are read
 * back. Create has to come before the grid is looked up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ModalDriver.h"
#include "platform/ui/PropertyGrid.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/UiMessages.h"

namespace qnd::test {
namespace {

// Records what the sheet asked of it; may refuse to be left.
class RecordingPage : public PropertyPage {
  public:
    RecordingPage(std::u16string caption, std::vector<std::u16string>& log)
        : PropertyPage(1, caption), log_(log) {}

    // The answer OnKillActive gives. A test sets it to false before the sheet runs to hold the
    // user on this page.
    bool mayLeave = true;

    bool OnKillActive() override {
        // Logged before the answer is returned, so a refused attempt to leave shows up in the log
        // just like a granted one.
        log_.push_back(Caption() + u" leave");
        return mayLeave;
    }
    void OnOK() override { log_.push_back(Caption() + u" ok"); }
    void OnCancel() override { log_.push_back(Caption() + u" cancel"); }

  protected:
    bool OnInitDialog() override {
        log_.push_back(Caption() + u" init");
        return true;
    }
    bool OnHelpInfo() override {
        log_.push_back(Caption() + u" help");
        return true;
    }

  private:
    // Refers to the fixture's log, so entries from the three pages interleave in call order. The
    // log has to outlive the pages.
    std::vector<std::u16string>& log_;
};

class PropertySheetTest : public ::testing::Test {
  protected:
    // The order of these calls fixes the indices that SelectPage and ActiveIndex use: first is 0,
    // second is 1, third is 2.
    PropertySheetTest() {
        sheet.AddPage(first);
        sheet.AddPage(second);
        sheet.AddPage(third);
    }
    int Run(std::function<void(PropertySheet&)> user) {
        // The driver must be in place before DoModal and stay alive while it runs, because the
        // user's steps are played from within that call. The cast to a reference throws
        // std::bad_cast if some other kind of dialog is shown.
        const ScopedModalDriver driver(
            [&user](Dialog& shown) { user(dynamic_cast<PropertySheet&>(shown)); });
        return sheet.DoModal();
    }

    // Declaration order matters here. The log is built before the pages that refer to it, and the
    // sheet comes last, so it is destroyed before the pages added to it.
    std::vector<std::u16string> log;
    RecordingPage first{u"A", log};
    RecordingPage second{u"B", log};
    RecordingPage third{u"C", log};
    PropertySheet sheet{u"Sheet"};
};

TEST_F(PropertySheetTest, OkAsksTheOpenPageThenTellsOnlyThePagesThatWereMade) {
    // Page A opens with the sheet, so selecting index 1 first asks A whether it may be left and
    // only then creates B. PressOK asks just the open page, B, and then sends OK to A and B in
    // page order.
    EXPECT_EQ(Run([](PropertySheet& shown) {
                  EXPECT_TRUE(shown.SelectPage(1));
                  EXPECT_TRUE(shown.PressOK());
              }),
              kIdOk);
    EXPECT_EQ(log, (std::vector<std::u16string>{u"A init", u"A leave", u"B init", u"B leave",
                                                u"A ok", u"B ok"}));
    EXPECT_FALSE(third.IsCreated());
}

TEST_F(PropertySheetTest, APageThatRefusesKeepsTheSheetOnIt) {
    first.mayLeave = false;
    // SelectPage and PressOK both ask page A and are both refused, which accounts for the two "A
    // leave" entries. Cancel closes the sheet without asking, so a page that refuses to be left
    // can't trap the user.
    EXPECT_EQ(Run([](PropertySheet& shown) {
                  EXPECT_FALSE(shown.SelectPage(2));
                  EXPECT_FALSE(shown.PressOK());
                  EXPECT_EQ(shown.ActiveIndex(), 0u);
                  shown.PressCancel();
              }),
              kIdCancel);
    EXPECT_EQ(log, (std::vector<std::u16string>{u"A init", u"A leave", u"A leave", u"A cancel"}));
}

TEST_F(PropertySheetTest, HelpGoesToTheOpenPage) {
    Run([](PropertySheet& shown) {
        shown.SelectPage(2);
        EXPECT_TRUE(shown.PressHelp());
    });
    // Only the last entry is compared, because moving from A to C logs a leave and an init first.
    EXPECT_EQ(log.back(), u"C help");
    // Captions are listed for all three pages, including B, which was never opened.
    EXPECT_EQ(sheet.TabCaptions(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
}

// A grid page whose bound values the tests read back.
class GridPage : public PropertyPage {
  public:
    GridPage() : PropertyPage(2, u"Grid") {}

    int32_t flag = 0;
    int32_t level = 5;
    // Holds the first argument of each grid notification, in order of arrival.
    std::vector<uintptr_t> notifications;

    // Records the notification and still hands it to the base class, so the page's normal handling
    // is unchanged.
    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) override {
        if (message == kMessageGridNotify) {
            notifications.push_back(first);
        }
        return PropertyPage::OnMessage(message, first, second);
    }

  protected:
    // Binds the items to this page's own variables by address. Level and Size share one variable,
    // so an entry accepted by either one changes what both refer to.
    void CreateControls() override {
        PropertyGrid& grid = AddControl<PropertyGrid>(9);
        PropertyGridItem& category = grid.AddCategory(u"Options");
        category.Add(
            std::make_unique<PropertyGridItem>(PropertyGridItem::Kind::Bool, u"Flag", &flag));
        PropertyGridItem& choice = category.Add(
            std::make_unique<PropertyGridItem>(PropertyGridItem::Kind::Enum, u"Level", &level));
        choice.AddChoice(u"Low", 0);
        choice.AddChoice(u"High", 1);
        // Add returns the new item, which lets the range be set in the same expression.
        category
            .Add(
                std::make_unique<PropertyGridItem>(PropertyGridItem::Kind::Number, u"Size", &level))
            .SetRange(0, 100);
    }
};

TEST(PropertyGridTest, EnteredValuesReachTheBoundVariableThenThePage) {
    GridPage page;
    page.Create();
    PropertyGrid& grid = page.Item<PropertyGrid>(9);
    // The starting value 5 matches neither choice, Low (0) or High (1), so the item shows the bare
    // number.
    EXPECT_EQ(grid.FindItem(u"Level")->ValueText(), u"5");
    EXPECT_TRUE(grid.EnterValue(u"Flag", u"True"));
    EXPECT_TRUE(grid.EnterValue(u"Level", u"High"));
    EXPECT_EQ(page.flag, 1);
    EXPECT_EQ(page.level, 1);
    EXPECT_EQ(grid.FindItem(u"Level")->ValueText(), u"High");
    // Two accepted entries give two notifications, both with the same first argument.
    EXPECT_EQ(page.notifications, (std::vector<uintptr_t>{3, 3}));
}

TEST(PropertyGridTest, RefusedValuesChangeNothingAndTellNobody) {
    GridPage page;
    page.Create();
    PropertyGrid& grid = page.Item<PropertyGrid>(9);
    grid.FindItem(u"Flag")->SetReadOnly(true);
    // The entries fail for different reasons: a read-only item, a text that is no choice, numbers
    // just above and just below 0 to 100, trailing text after a digit, and a caption the grid
    // doesn't have.
    for (const auto& [caption, text] :
         std::vector<std::pair<std::u16string, std::u16string>>{{u"Flag", u"True"},
                                                                {u"Level", u"Medium"},
                                                                {u"Size", u"101"},
                                                                {u"Size", u"-1"},
                                                                {u"Size", u"1x"},
                                                                {u"Missing", u"1"}}) {
        EXPECT_FALSE(grid.EnterValue(caption, text)) << std::string(caption.begin(), caption.end());
    }
    EXPECT_EQ(page.flag, 0);
    // Level is the target of four of the refused entries, one by choice and three by number, so
    // this catches a value stored before it was checked.
    EXPECT_EQ(page.level, 5);
    EXPECT_TRUE(page.notifications.empty());
}

}  // namespace
}  // namespace qnd::test
