#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogMessageBox.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/ModalDriver.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/UiMessages.h"

namespace qnd::test {
namespace {

// A form with one of each control and its members exchanged with them.
class FormDialog : public Dialog {
  public:
    int32_t checked = 1;
    // Counts within the radio group, from 0, so 1 stands for the second button.
    int32_t mode = 1;
    std::u16string name = u"start";
    uint32_t port = 80;
    std::vector<int> commands;

  protected:
    void CreateControls() override {
        AddControl<CheckBox>(10, u"Check");
        // The last argument starts a new group: 20 and 21 belong together, while 30 begins a group
        // of its own.
        AddControl<RadioButton>(20, u"First", true);
        AddControl<RadioButton>(21, u"Second", false);
        AddControl<RadioButton>(30, u"Other group", true);
        AddControl<EditControl>(40);
        AddControl<EditControl>(41, EditStyle{.DigitsOnly = true});
        AddControl<ComboBox>(50, true);
        AddControl<Toolbar>(60, u"Toolbar").AddButton(200, u"Insert");
        AddControl<Button>(kIdOk, u"OK");
        AddControl<Button>(kIdCancel, u"Cancel");
    }
    // The same calls serve both directions, from the members to the controls and back. The range
    // check comes after the number is exchanged, since it looks at port and not at the control.
    void DoDataExchange(DataExchange& exchange) override {
        exchange.Check(10, checked);
        exchange.Radio(20, mode);
        // The limit of 8 also applies to typing: the control stops taking characters there.
        exchange.Text(40, name, 8);
        exchange.UnsignedNumber(41, port);
        exchange.Range(port, 1, 65535);
    }
    void OnCommand(int id, uint16_t code) override {
        commands.push_back(id);
        // Passing the command on is necessary, as the handling of OK and Cancel is left to the
        // base class.
        Dialog::OnCommand(id, code);
    }
};

class DialogTest : public ::testing::Test {
  protected:
    void TearDown() override { TakeShownMessageBoxes(); }
    FormDialog dialog;
};

TEST_F(DialogTest, CreationMovesTheMembersIntoTheControls) {
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.Item<CheckBox>(10).IsChecked());
    EXPECT_FALSE(dialog.Item<RadioButton>(20).IsChecked());
    EXPECT_TRUE(dialog.Item<RadioButton>(21).IsChecked());
    EXPECT_EQ(dialog.Item<EditControl>(40).Value(), u"start");
    EXPECT_EQ(dialog.Item<EditControl>(41).Value(), u"80");
    // The control 40 exists but is an edit control, so asking for it as a check box counts as not
    // found.
    EXPECT_THROW(dialog.Item<CheckBox>(40), std::out_of_range);
}

TEST_F(DialogTest, ClicksChangeStateAndReachTheDialogOnlyWhenEnabled) {
    dialog.Create();
    EXPECT_TRUE(dialog.Item<CheckBox>(10).Click());
    EXPECT_FALSE(dialog.Item<CheckBox>(10).IsChecked());
    dialog.Item<CheckBox>(10).Enable(false);
    EXPECT_FALSE(dialog.Item<CheckBox>(10).Click());
    EXPECT_FALSE(dialog.Item<CheckBox>(10).IsChecked());
    // Two clicks but one command: the click on the disabled box neither changes it nor reaches the
    // dialog.
    EXPECT_EQ(dialog.commands, std::vector<int>{10});
}

TEST_F(DialogTest, ARadioClickClearsOnlyItsOwnGroup) {
    dialog.Create();
    dialog.Item<RadioButton>(30).Click();
    dialog.Item<RadioButton>(20).Click();
    EXPECT_TRUE(dialog.Item<RadioButton>(20).IsChecked());
    EXPECT_FALSE(dialog.Item<RadioButton>(21).IsChecked());
    EXPECT_TRUE(dialog.Item<RadioButton>(30).IsChecked());
    ASSERT_TRUE(dialog.UpdateData(true));
    // Button 20 is the first of its group, so saving turns it into 0.
    EXPECT_EQ(dialog.mode, 0);
}

TEST_F(DialogTest, TypingKeepsToTheLimitAndToDigits) {
    dialog.Create();
    EditControl& name = dialog.Item<EditControl>(40);
    // Selects the whole of "start", so the typed text replaces it and all 8 characters are free.
    // Of "a long name" only "a long n" fits.
    name.Select(0, 5);
    EXPECT_TRUE(name.Type(u"a long name"));
    EXPECT_EQ(name.Value(), u"a long n");
    EditControl& port = dialog.Item<EditControl>(41);
    // Characters other than digits are dropped one by one and the rest is kept, so "8x0-8" leaves
    // 808.
    EXPECT_TRUE(port.TypeOver(u"8x0-8"));
    EXPECT_EQ(port.Value(), u"808");
    // Nothing is left once the letters are dropped, so the text does not change and no command is
    // sent. The list below has just one entry for each field.
    EXPECT_FALSE(port.Type(u"abc"));
    EXPECT_EQ(dialog.commands, (std::vector<int>{40, 41}));
}

TEST_F(DialogTest, ReplacingTheSelectionMovesTheCaretPastTheInsertion) {
    dialog.Create();
    EditControl& name = dialog.Item<EditControl>(40);
    // Zero lifts the limit of 8 set by the data exchange; the finished text needs 13 characters.
    name.SetLimit(0);
    name.SetValue(u"<p></p>");
    name.Select(3, 3);
    // The selection is empty, so this is a plain insertion after "<p>". It gives the number of
    // characters put in, 6, and the caret ends at 3 + 6 = 9.
    EXPECT_EQ(name.ReplaceSelection(u"${URL}"), 6u);
    EXPECT_EQ(name.Value(), u"<p>${URL}</p>");
    EXPECT_EQ(name.SelectionStart(), 9u);
    EXPECT_EQ(name.SelectionEnd(), 9u);
}

TEST_F(DialogTest, AMaskedFieldShowsStarsOnly) {
    // Built directly rather than through AddControl, so the dialog need not be created. The mask
    // affects only what is displayed, not the stored value.
    EditControl field(dialog, 1, EditStyle{.Masked = true});
    field.SetValue(u"secret");
    EXPECT_EQ(field.DisplayText(), u"******");
    EXPECT_EQ(field.Value(), u"secret");
}

struct BadNumberCase {
    const char* name;
    std::u16string text;
    std::u16string prompt;
};

// Joins the fixture with a parameter, so each case gets a fresh dialog.
class BadNumberTest : public DialogTest, public ::testing::WithParamInterface<BadNumberCase> {};

TEST_P(BadNumberTest, SavingRefusesWithThePromptAndKeepsTheDialogOpen) {
    dialog.Create();
    dialog.Item<EditControl>(41).SetValue(GetParam().text);
    dialog.Item<Button>(kIdOk).Click();
    // A failed save must keep the dialog open, so that the user can correct the number.
    EXPECT_FALSE(dialog.HasEnded());
    const std::vector<ShownMessageBox> shown = TakeShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, GetParam().prompt);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, BadNumberTest,
    ::testing::Values(BadNumberCase{"Empty", u"", kPromptWholeNumber},
                      BadNumberCase{"PastWholeNumbers", u"4294967296", kPromptWholeNumber},
                      BadNumberCase{"BelowRange", u"0", NumberRangePrompt(1, 65535)},
                      BadNumberCase{"AboveRange", u"65536", NumberRangePrompt(1, 65535)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ASortedListKeepsItsOrderAndItsSelection) {
    dialog.Create();
    ComboBox& list = dialog.Item<ComboBox>(50);
    list.AddItem(u"b.html");
    // Selects b.html while it is at index 0. A.html is then sorted in before it and moves it to
    // index 1, and the selection has to follow the item rather than keep the number.
    list.SetSelection(0);
    list.AddItem(u"A.html");
    list.AddItem(u"c.html");
    EXPECT_EQ(list.ItemTexts(), (std::vector<std::u16string>{u"A.html", u"b.html", u"c.html"}));
    EXPECT_EQ(list.SelectedText(), u"b.html");
    // The exact search tells "a" from "A", so it finds nothing here.
    EXPECT_EQ(list.FindExact(u"a.html"), ComboBox::kNoSelection);
    EXPECT_TRUE(list.Choose(u"c.html"));
    EXPECT_FALSE(list.Choose(7));
    EXPECT_EQ(list.Selection(), 2);
    // Only the successful Choose sends a command. Adding items, SetSelection and the refused
    // choice send none.
    EXPECT_EQ(dialog.commands, std::vector<int>{50});
}

TEST_F(DialogTest, AToolbarSendsItsCommandsWhileAvailable) {
    dialog.Create();
    Toolbar& toolbar = dialog.Item<Toolbar>(60);
    EXPECT_TRUE(toolbar.Click(200));
    // There is no button 201, so nothing is sent. Only the first of the three clicks reaches the
    // dialog.
    EXPECT_FALSE(toolbar.Click(201));
    toolbar.SetAvailable(false);
    EXPECT_FALSE(toolbar.Click(200));
    EXPECT_EQ(dialog.commands, std::vector<int>{200});
}

TEST_F(DialogTest, ModalRunEndsWithWhatTheDriverPressed) {
    // The driver is in force as long as this object lives. It is handed the open dialog and
    // presses what a user would.
    const ScopedModalDriver driver([](Dialog& shown) {
        shown.Item<EditControl>(40).TypeOver(u"typed");
        shown.Item<Button>(kIdOk).Click();
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    // OK saves before the dialog ends, so the typed text is in the member by now.
    EXPECT_EQ(dialog.name, u"typed");
}

TEST_F(DialogTest, ModalRunLeftOpenOrUndrivenIsCancelled) {
    {
        // This driver returns without ending the dialog. The run must then end as cancelled
        // instead of waiting for input that will not come.
        const ScopedModalDriver driver([](Dialog&) {});
        EXPECT_EQ(dialog.DoModal(), kIdCancel);
    }
    // The driver went out of force with the block above, so this dialog runs with none.
    FormDialog undriven;
    EXPECT_EQ(undriven.DoModal(), kIdCancel);
}

}  // namespace
}  // namespace qnd::test
