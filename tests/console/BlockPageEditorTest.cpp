/*
 * Tests the block page editor, its name dialog and the sending of pages to the engine without a
 * user or a server. A modal driver plays the user inside DoModal, a recording function stands in
 * for the host's message box, and a fake link with an answering engine takes the messages. The
 * first fixture covers the dialogs alone; the later one adds the link and checks what is sent and
 * how refusals are shown. Tests set their answers before opening a dialog, because the dialog runs
 * to its end within the call.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/BlockPageEditDialog.h"
#include "console/BlockPageEditing.h"
#include "console/ConsoleInterfaceDispatch.h"
#include "console/ConsolePanel.h"
#include "console/ConsoleStateModel.h"
#include "console/DialogBlockPageEditor.h"
#include "console/SaveHtmlNameDialog.h"
#include "framework/host/CallingConvention.h"
#include "framework/host/ConsoleConnections.h"
#include "framework/host/HostCommunications.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/ModalDriver.h"
#include "platform/ui/UiMessages.h"
#include "platform/ui/Window.h"
#include "tests/console/AnsweringEngine.h"

namespace qnd::test {
namespace {

// One message box as the code under test asked for it. The defaulted comparison lets a test
// compare a whole sequence of boxes, texts and style included.
struct ShownBox {
    std::u16string message;
    std::u16string detail;
    std::u16string caption;
    uint32_t style;
    bool operator==(const ShownBox&) const = default;
};

// Global because the message box is bound as a plain function pointer and has no fixture to write
// to. They outlive a test, so SetUp clears both.
std::vector<ShownBox> shownBoxes;
std::deque<uint32_t> boxAnswers;

uint32_t QND_HOSTCALL RecordMessageBox(const char16_t*, const char16_t*, const char16_t* message,
                                       const char16_t* detail, const char16_t* caption,
                                       uint32_t style, uint32_t) {
    shownBoxes.push_back({message, detail, caption, style});
    // Without a prepared answer the box returns 0, which the tests below use as "not confirmed"; 6
    // is the answer that confirms.
    if (boxAnswers.empty()) {
        return 0;
    }
    const uint32_t answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

const ShownBox kOverwriteBox{u"The specified file already exists.", u"Do you want to overwrite it?",
                             u"Warning", 0x44};
const ShownBox kRefusedNameBox{
    u"A block page name is a file name ending in \".html\", without a folder.", u"", u"Warning",
    0x30};

// Plays the user: the editor is handed to `editor`; every name dialog takes the next answer,
// a name typed and confirmed or, when empty, a cancel.
class BlockPageEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The interface is passed as a table of function addresses. Only entry 26 is filled, and
        // it has to be the position from which the console code takes its message box.
        std::vector<uintptr_t> entries(40);
        entries[26] = reinterpret_cast<uintptr_t>(&RecordMessageBox);
        BindOfferedConsoleInterface(OfferedInterfaceRecord(u"GUIInterface", entries).Data());
        shownBoxes.clear();
        boxAnswers.clear();
    }

    void AnswerName(SaveHtmlNameDialog& dialog) {
        // Noted before anything is typed, so it is the name the dialog itself proposed.
        offeredNames.push_back(dialog.Item<EditControl>(kHtmlNameEditId).Value());
        // Running out of names cancels the dialog, so an unexpected name dialog ends instead of
        // leaving the test waiting.
        if (names.empty() || names.front().empty()) {
            dialog.Item<Button>(kIdCancel).Click();
        } else {
            dialog.Item<EditControl>(kHtmlNameEditId).TypeOver(names.front());
            dialog.Item<Button>(kIdOk).Click();
        }
        // A cancel uses up its empty entry too, so the next dialog gets the next answer.
        if (!names.empty()) {
            names.pop_front();
        }
    }

    // Presses Save.
    std::function<void(BlockPageEditDialog&)> editor = [](BlockPageEditDialog& page) {
        PressSave(page);
    };
    std::deque<std::u16string> names;
    std::vector<std::u16string> offeredNames;
    // Tells the dialogs apart by type. For a new page the name dialog opens while the editor's
    // Save is still being handled, so AnswerName runs inside the call to PressSave.
    ScopedModalDriver driver{[this](Dialog& dialog) {
        if (auto* nameDialog = dynamic_cast<SaveHtmlNameDialog*>(&dialog)) {
            AnswerName(*nameDialog);
        } else if (auto* page = dynamic_cast<BlockPageEditDialog*>(&dialog)) {
            editor(*page);
        }
    }};

    // Returns whether the button took the click, which is false for a disabled one.
    static bool PressSave(Dialog& dialog) { return dialog.Item<Button>(kIdOk).Click(); }
    static bool PressCancel(Dialog& dialog) { return dialog.Item<Button>(kIdCancel).Click(); }
    // A command that no toolbar button sent, as a menu or accelerator would send it.
    static void SendCommand(Dialog& dialog, int command) {
        dialog.OnMessage(kMessageCommand, CommandParameter(command, kButtonClicked), 0);
    }
};

TEST_F(BlockPageEditorTest, ExistingPageInsertsAtTheCaretAndPreviewsTheEditedText) {
    BlockPageEditDialog page(u"<p>Blocked: here</p>");
    editor = [](BlockPageEditDialog& page) {
        EXPECT_EQ(page.Item<Button>(kIdOk).Text(), u"Save as");
        HtmlEditTabControl& tabs = page.Tabs();
        EXPECT_EQ(tabs.Captions(), (std::vector<std::u16string>{u"Source", u"Preview"}));
        EXPECT_EQ(tabs.Preview().ShownText(), u"<p>Blocked: here</p>");
        EXPECT_EQ(tabs.Preview().View().Creation().id, 99);
        // The end is exclusive: "here" occupies positions 12 to 15 and is replaced by the
        // placeholder.
        tabs.Editor().Select(12, 16);  // "here"
        EXPECT_TRUE(page.PlaceholderToolbar().Click(200));
        // An insertion from the toolbar refreshes the preview at once, unlike typing.
        EXPECT_EQ(tabs.Preview().ShownText(), u"<p>Blocked: ${VIRUS}</p>");
        // No new selection is made: the caret stands behind the 8 characters of "${VIRUS}", so
        // "${URL}" follows directly.
        EXPECT_TRUE(page.PlaceholderToolbar().Click(201));
        PressSave(page);
    };
    EXPECT_EQ(page.DoModal(), kIdOk);
    EXPECT_EQ(page.GetHtml(), u"<p>Blocked: ${VIRUS}${URL}</p>");
    // An existing page is not asked for a name, so none is set and no name dialog was seen.
    EXPECT_EQ(page.GetPageName(), u"");
    EXPECT_TRUE(offeredNames.empty());
}

TEST_F(BlockPageEditorTest, ToolbarOffersTheSixPlaceholdersInOrder) {
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"Virus name", u"${VIRUS}"},
        {u"URL", u"${URL}"},
        {u"Source", u"${SOURCE}"},
        {u"Threat type", u"${THREAT_TYPE}"},
        {u"Threat level", u"${THREAT_LEVEL}"},
        {u"Result type", u"${RESULT_TYPE}"},
    };
    BlockPageEditDialog page(u"");
    editor = [&expected](BlockPageEditDialog& page) {
        const std::vector<Toolbar::Command>& buttons = page.PlaceholderToolbar().Buttons();
        ASSERT_EQ(buttons.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // The ids run without a gap from 200 to 205, in the order of the table above.
            EXPECT_EQ(buttons[i].id, static_cast<int>(200 + i));
            EXPECT_EQ(buttons[i].caption, expected[i].first);
            // Empties the source first, so that the text afterwards is exactly the one
            // placeholder.
            page.Tabs().Editor().TypeOver(u"");
            page.PlaceholderToolbar().Click(buttons[i].id);
            EXPECT_EQ(page.GetHtml(), expected[i].second);
        }
    };
    page.DoModal();
}

TEST_F(BlockPageEditorTest, CommandsWithoutAPlaceholderChangeNothing) {
    BlockPageEditDialog page(u"<b>");
    editor = [](BlockPageEditDialog& page) {
        // Command 2 is Cancel, so it goes last.
        for (const int command : {199, 206, 213, 220, 221, 2}) {
            EXPECT_FALSE(page.PlaceholderToolbar().Click(command)) << command;
            SendCommand(page, command);
            EXPECT_EQ(page.GetHtml(), u"<b>") << command;
        }
    };
    // The last command, 2, is what ends the dialog; without it DoModal would have no result to
    // return.
    EXPECT_EQ(page.DoModal(), kIdCancel);
}

TEST_F(BlockPageEditorTest, PreviewTabRefreshesAndTakesTheToolbarAway) {
    BlockPageEditDialog page(u"old");
    editor = [](BlockPageEditDialog& page) {
        HtmlEditTabControl& tabs = page.Tabs();
        Toolbar& toolbar = page.PlaceholderToolbar();
        EXPECT_TRUE(toolbar.IsAvailable());
        tabs.Editor().TypeOver(u"typed");
        EXPECT_EQ(tabs.Preview().ShownText(), u"old");  // typing does not reload the preview
        // Switching to the preview is what loads the typed text into it.
        EXPECT_TRUE(tabs.Click(HtmlEditTabControl::kPreviewTab));
        EXPECT_EQ(tabs.Preview().ShownText(), u"typed");
        EXPECT_FALSE(tabs.SourceActive());
        EXPECT_FALSE(toolbar.IsAvailable());
        // A placeholder has no caret to go to while the preview is in front, so the click is
        // refused and the text stays "typed".
        EXPECT_FALSE(toolbar.Click(200));
        EXPECT_EQ(page.GetHtml(), u"typed");
        EXPECT_TRUE(tabs.Click(HtmlEditTabControl::kSourceTab));
        EXPECT_TRUE(toolbar.IsAvailable());
        // Back on the source tab the caret is still behind the typed text, so the placeholder is
        // appended.
        EXPECT_TRUE(toolbar.Click(200));
        EXPECT_EQ(page.GetHtml(), u"typed${VIRUS}");
    };
    page.DoModal();
}

TEST_F(BlockPageEditorTest, NameDialogStartsWithTheDefaultAndKeepsOkToANonEmptyName) {
    SaveHtmlNameDialog dialog(u"NewPage.html");
    // Takes over from the fixture's driver for this dialog, so the prepared names play no part
    // here.
    ScopedModalDriver nameDriver([](Dialog& run) {
        EditControl& name = run.Item<EditControl>(kHtmlNameEditId);
        Button& ok = run.Item<Button>(kIdOk);
        EXPECT_EQ(name.Value(), u"NewPage.html");
        EXPECT_TRUE(ok.IsEnabled());
        name.TypeOver(u"");
        EXPECT_FALSE(ok.IsEnabled());
        // With an empty name the press is refused and the dialog stays open, so the test can go on
        // typing in it.
        EXPECT_FALSE(PressSave(run));
        EXPECT_FALSE(run.HasEnded());
        // One character more than the limit: of 129 typed, 128 remain, and the shortened name can
        // still be confirmed.
        name.TypeOver(std::u16string(129, u'a'));
        EXPECT_EQ(name.Value(), std::u16string(128, u'a'));
        EXPECT_TRUE(ok.IsEnabled());
        EXPECT_TRUE(PressSave(run));
    });
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.GetName(), std::u16string(128, u'a'));
}

// One run of the new page editor: what the user answers, and what must come of it. The page name
// is compared only when the result is OK.
struct NewPageCase {
    const char* label;
    std::deque<std::u16string> names;  // an empty one cancels that name dialog
    std::deque<uint32_t> boxAnswers;
    int presses;  // Save presses before the user gives up with Cancel
    int result;
    std::u16string pageName;
    std::vector<ShownBox> boxes;
};

class NewPageTest : public BlockPageEditorTest,
                    public ::testing::WithParamInterface<NewPageCase> {};

TEST_P(NewPageTest, SaveAsksForAUsableNameAndConfirmsAnOverwrite) {
    const NewPageCase& c = GetParam();
    names = c.names;
    boxAnswers = c.boxAnswers;
    editor = [&c](BlockPageEditDialog& page) {
        // Stops early once a save has closed the editor, so a case may allow more presses than it
        // needs.
        for (int i = 0; i < c.presses && !page.HasEnded(); ++i) {
            PressSave(page);
        }
        // An editor that is still open has to be cancelled, or DoModal would not end.
        if (!page.HasEnded()) {
            PressCancel(page);
        }
    };
    BlockPageList pages;
    pages.Folder = u"C:\\Q";
    // The proposed name is already taken in this list, so accepting it in any spelling of its case
    // leads to the overwrite question.
    pages.Pages.Insert(u"NewPage.html");
    pages.Pages.Insert(u"BlockPage.html");
    BlockPageEditDialog page(pages, u"<p>new</p>");
    EXPECT_EQ(page.DoModal(), c.result);
    if (c.result == kIdOk) {
        EXPECT_EQ(page.GetPageName(), c.pageName);
    }
    // The order and the number of boxes count, so an extra question fails the case as well as a
    // missing one.
    EXPECT_EQ(shownBoxes, c.boxes);
    // Builds a list of equal length from the default name, which checks that every name dialog
    // started from "NewPage.html", also after a refused or declined name, without fixing how many
    // there were.
    EXPECT_EQ(offeredNames, std::vector<std::u16string>(offeredNames.size(), u"NewPage.html"));
}

// In "OverwriteConfirmed", "newpage.html" matches the existing "NewPage.html" without regard to
// case, and the typed spelling is kept. In "OverwriteDeclinedThenOtherName" the answer 0 returns
// to the editor, and the second press asks for a name again. "RefusedNamesThenGoodOne" needs three
// presses for three names, and shows that ".HTML" is accepted. In the last case the name dialog is
// cancelled without a box, and the editor is then given up.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewPageTest,
    ::testing::Values(NewPageCase{"FreeName", {u"Adult.html"}, {}, 1, kIdOk, u"Adult.html", {}},
                      NewPageCase{"OverwriteConfirmed",
                                  {u"newpage.html"},
                                  {6},
                                  1,
                                  kIdOk,
                                  u"newpage.html",
                                  {kOverwriteBox}},
                      NewPageCase{"OverwriteDeclinedThenOtherName",
                                  {u"blockpage.html", u"Other.html"},
                                  {0},
                                  2,
                                  kIdOk,
                                  u"Other.html",
                                  {kOverwriteBox}},
                      NewPageCase{"RefusedNamesThenGoodOne",
                                  {u"page.txt", u"..\\x.html", u"Good.HTML"},
                                  {},
                                  3,
                                  kIdOk,
                                  u"Good.HTML",
                                  {kRefusedNameBox, kRefusedNameBox}},
                      NewPageCase{
                          "NameCancelledStaysInTheEditor", {u""}, {}, 1, kIdCancel, u"", {}}),
    [](const auto& info) { return std::string(info.param.label); });

// A panel that records the editor's answers from the engine.
class RecordingPanel : public Window {
  public:
    // The handle is created at once, as reports arrive as window messages.
    RecordingPanel() { CreateHandle(); }
    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) override {
        if (message == kEngineReportWindowMessage) {
            // Keeps the two message parameters: the code of the engine's message, then the value
            // it carried.
            reports.emplace_back(first, second);
        }
        return 0;
    }
    std::vector<std::pair<uintptr_t, intptr_t>> reports;
};

class BlockPageStoreFlowTest : public BlockPageEditorTest {
  protected:
    void SetUp() override {
        // Runs first because it binds the message box and clears the lists that the store tests
        // use as well.
        BlockPageEditorTest::SetUp();
        HostCommunications::Bind(OfferedInterfaceRecord::For(communications).Data());
        AddConsoleConnection(4);
        // The engine's list holds this page alone, so "Adult.html" counts as gone whenever a state
        // is requested, unless a test adds it.
        engine.settings.Http.BlockPages.Pages.Insert(u"BlockPage.html");
    }

    // The messages sent to the engine, in order.
    std::vector<MessageStream> Sent() const {
        // Builds new streams on each call, so reading from one result does not move the position
        // in another.
        std::vector<MessageStream> sent;
        for (const auto& send : communications.Sends()) {
            sent.emplace_back(send.bytes.data(), static_cast<uint32_t>(send.bytes.size()));
        }
        return sent;
    }

    HostCommunicationsFake communications;
    ConsoleStateModel model;
    // Declared after the link and the model, which it refers to from its constructor on. The
    // connection is the one added in SetUp.
    AnsweringEngine engine{communications, 4, model};
    DialogBlockPageEditor dialogs;
};

TEST_F(BlockPageStoreFlowTest, EditedPageIsSavedUnderItsNameAndTheAnswerReachesThePanel) {
    editor = [](BlockPageEditDialog& page) {
        // An empty selection places the caret: position 3 is directly behind "<p>", so the
        // placeholder lands before the é.
        page.Tabs().Editor().Select(3, 3);
        page.PlaceholderToolbar().Click(202);
        PressSave(page);
    };
    ASSERT_TRUE(EditBlockPage(model, dialogs, u"Adult.html", u"<p>\u00e9</p>"));
    std::vector<MessageStream> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GetMessageCode(), 200u);
    // The position of the second string's tag: behind the header come one tag byte and 11 units of
    // 2 bytes, the 10 characters of "Adult.html" and a terminator, so it is byte 23 after the
    // header. The page text must be sent in the counted form.
    EXPECT_EQ(sent[0].Data()[MessageStream::kHeaderSize + 1 + 2 * 11],
              MessageStream::kTagCountedWideString);
    EXPECT_EQ(sent[0].ReadWideString(), u"Adult.html");
    EXPECT_EQ(sent[0].ReadWideString(), u"<p>${SOURCE}\u00e9</p>");
    // Nothing may follow the two strings in the message.
    EXPECT_EQ(sent[0].ReadPosition(), sent[0].TotalLength());

    auto panel = std::make_unique<RecordingPanel>();
    // Ownership goes to KeepPanel, so this pointer is for looking only and may not be used after
    // ReleasePanel.
    RecordingPanel* shown = panel.get();
    KeepPanel(std::move(panel));
    // An answer made by hand, with the value 0, to see a refusal. The panel was put in place after
    // the edit, so the answer to that save is not among its reports.
    MessageStream refused;
    refused.SetMessageCode(201);
    refused.WriteUInt32(0);
    model.HandleEngineMessage(4, refused);
    // The report is posted rather than sent, so the panel has nothing until the queue is emptied.
    DispatchPostedMessages();
    EXPECT_EQ(shown->reports, (std::vector<std::pair<uintptr_t, intptr_t>>{{201, 0}}));
    ReleasePanel();
}

TEST_F(BlockPageStoreFlowTest, CancelledOrRefusedEditSendsNothing) {
    editor = [](BlockPageEditDialog& page) { PressCancel(page); };
    EXPECT_FALSE(EditBlockPage(model, dialogs, u"Adult.html", u"x"));
    // Shows that an unusable name is refused before the editor opens, not when it is saved.
    bool editorRan = false;
    editor = [&editorRan](BlockPageEditDialog& page) {
        editorRan = true;
        PressSave(page);
    };
    // An empty name, a wrong ending, a folder, a drive prefix and an ending without a name.
    // Editing and deleting must refuse the same set, and without a message box.
    for (const char16_t* name : {u"", u"a.htm", u"../a.html", u"C:a.html", u".html"}) {
        EXPECT_FALSE(EditBlockPage(model, dialogs, name, u"x"));
        EXPECT_FALSE(DeleteBlockPage(model, name));
    }
    EXPECT_FALSE(editorRan);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(BlockPageStoreFlowTest, NewPageStartsFromTheTemplateAndIsSavedUnderItsName) {
    names = {u"Fresh.html"};
    editor = [](BlockPageEditDialog& page) {
        EXPECT_EQ(page.Tabs().Preview().ShownText(),
                  u"<HTML>\n<HEAD>\n</HEAD>\n<BODY style=\"border:none\">\n\tNew block page\n"
                  u"</BODY>\n</HTML>");
        PressSave(page);
    };
    // The empty list has no name to collide with, so no overwrite question is expected and none is
    // prepared.
    BlockPageList pages;
    EXPECT_EQ(CreateBlockPage(model, dialogs, pages), u"Fresh.html");
    std::vector<MessageStream> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GetMessageCode(), 200u);
    EXPECT_EQ(sent[0].ReadWideString(), u"Fresh.html");
    // A new page is sent even when the template was not changed.
    EXPECT_EQ(sent[0].ReadWideString(), kNewBlockPageHtml);
}

TEST_F(BlockPageStoreFlowTest, DeleteSendsOnlyWhenConfirmed) {
    // The first call is declined with 0 and sends nothing; the second is confirmed with 6.
    boxAnswers = {0, 6};
    EXPECT_FALSE(DeleteBlockPage(model, u"Adult.html"));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(DeleteBlockPage(model, u"Adult.html"));
    std::vector<MessageStream> sent = Sent();
    // A confirmed delete makes two messages: the request itself, and then a state request whose
    // answer shows whether the page is gone.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].GetMessageCode(), 202u);
    EXPECT_EQ(sent[0].ReadWideString(), u"Adult.html");
    EXPECT_EQ(sent[0].ReadPosition(), sent[0].TotalLength());
    EXPECT_EQ(sent[1].GetMessageCode(), 0u);
    ASSERT_EQ(shownBoxes.size(), 2u);
    EXPECT_EQ(shownBoxes[1],
              (ShownBox{u"Are you sure you want to delete this HTML page?",
                        u"This cannot be undone. If you are deleting the last page, then default "
                        u"text will be used for the block message until you assign a new page.",
                        u"Delete HTML page?", 0x44}));
}

const ShownBox kNotSavedBox{u"The block page could not be saved on the server.", u"", u"Warning",
                            0x30};

TEST_F(BlockPageStoreFlowTest, APageTheEngineDidNotSaveStaysInTheEditorWithItsText) {
    // From here on the engine answers a save with 0.
    engine.saved = 0;
    // The same name twice, because a press after a failed save asks for the name again.
    names = {u"Fresh.html", u"Fresh.html"};
    int presses = 0;
    editor = [&presses](BlockPageEditDialog& page) {
        page.Tabs().Editor().TypeOver(u"<p>mine</p>");
        // Reaching the second press at all shows that the first refusal left the editor open; the
        // text is checked after both.
        for (; presses < 2 && !page.HasEnded(); ++presses) {
            PressSave(page);
            EXPECT_EQ(page.GetHtml(), u"<p>mine</p>");
        }
        PressCancel(page);
    };
    BlockPageList pages;
    EXPECT_EQ(CreateBlockPage(model, dialogs, pages), std::nullopt);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(shownBoxes, (std::vector<ShownBox>{kNotSavedBox, kNotSavedBox}));
    // Both attempts went out, so the boxes come from the engine's answers and not from a check
    // before sending.
    ASSERT_EQ(Sent().size(), 2u);

    // The second half repeats the refusal for an existing page, and its box must be compared on
    // its own.
    shownBoxes.clear();
    editor = [](BlockPageEditDialog& page) {
        page.Tabs().Editor().TypeOver(u"<p>new</p>");  // an unchanged page is not sent at all
        PressSave(page);
        EXPECT_FALSE(page.HasEnded());
        EXPECT_EQ(page.GetHtml(), u"<p>new</p>");
        PressCancel(page);
    };
    EXPECT_FALSE(EditBlockPage(model, dialogs, u"Adult.html", u"<p>old</p>"));
    EXPECT_EQ(shownBoxes, std::vector<ShownBox>{kNotSavedBox});
}

TEST_F(BlockPageStoreFlowTest, ADeleteTheEngineDidNotDoIsReported) {
    // The engine goes on listing the page after the delete, which is how the console learns that
    // it was not done.
    engine.settings.Http.BlockPages.Pages.Insert(u"Adult.html");
    // One answer for the confirmation. The second box reports the failure and gets 0 from the
    // empty queue.
    boxAnswers = {6};
    EXPECT_FALSE(DeleteBlockPage(model, u"Adult.html"));
    ASSERT_EQ(shownBoxes.size(), 2u);
    EXPECT_EQ(shownBoxes[1], (ShownBox{u"The block page could not be deleted on the server.", u"",
                                       u"Warning", 0x30}));
}

}  // namespace
}  // namespace qnd::test
