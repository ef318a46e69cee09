/*
 * Operates the console's settings pages as a user would, setting fields, clicking and choosing,
 * and compares the settings, messages and store calls that result. The pages are built from a
 * settings value, so tests prepare that value before creating the page. ScriptedHost supplies
 * files, message-box answers and chooser answers; RecordingStore plays both the block page store
 * and the editor. One test runs the console's own editor dialog and store instead, and decodes the
 * messages sent to the engine.
 */
#include <gtest/gtest.h>

#include <utility>

#include "console/BlockPageEditDialog.h"
#include "console/BlockPageEditing.h"
#include "console/ChooseDataList.h"
#include "console/DialogBlockPageEditor.h"
#include "console/HTTPScanPage.h"
#include "console/ResultHandlingPage.h"
#include "console/SaveHtmlNameDialog.h"
#include "console/UpdatesPage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/ModalDriver.h"
#include "platform/ui/PropertyGrid.h"
#include "platform/ui/UiMessages.h"
#include "tests/console/AnsweringEngine.h"
#include "tests/console/SettingsSheetHost.h"

namespace qnd::test {
namespace {

namespace Http = HttpPageControl;
namespace Proxy = ProxyPageControl;

// --- proxy page -------------------------------------------------------------------------------

struct ProxyInputCase {
    // Becomes part of the GoogleTest name, so it has to be unique and made of letters and digits.
    const char* name;
    bool useProxy;
    std::u16string address;
    std::u16string port;
    bool authorization;
    std::u16string loginName;
    // Empty: the page may be left.
    std::u16string refusal;
};

class ProxyInputTest : public SettingsSheetTest,
                       public ::testing::WithParamInterface<ProxyInputCase> {};

TEST_P(ProxyInputTest, LeavingThePageChecksItsValuesOneMessageAtATime) {
    const ProxyInputCase& input = GetParam();
    ProxySettings given;
    given.UseProxy = input.useProxy;
    given.ProxyRequiresAuthorization = input.authorization;
    // Differs from the login names in the table, so a page that stored a refused input in part
    // would be caught by the comparison below.
    given.LoginName = u"before";
    UpdatesPage page(given);
    ASSERT_TRUE(page.Create());
    page.Item<EditControl>(Proxy::kPort).SetValue(input.port);
    page.Item<EditControl>(Proxy::kAddress).SetValue(input.address);
    page.Item<EditControl>(Proxy::kLoginName).SetValue(input.loginName);

    // Stands for leaving the page: its fields are checked and, when all pass, taken into Settings.
    // False keeps the page open.
    const bool left = page.OnKillActive();

    // Messages of this page arrive here, while those of the result and HTTP pages are collected in
    // ScriptedHost::messageBoxTexts.
    const std::vector<ShownMessageBox> shown = TakeShownMessageBoxes();
    if (input.refusal.empty()) {
        EXPECT_TRUE(left);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(page.Settings().Address, input.address);
    } else {
        EXPECT_FALSE(left);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, input.refusal);
        EXPECT_EQ(page.Settings(), given);  // nothing half-stored
    }
}

// The port range depends on the proxy switch: 1 to 65535 when on, 0 to 65535 when off, so 0 passes
// with the proxy off but 70000 does not. The range is checked before the address, so an empty
// address with port 0 gives just the range message. The user name counts only with both the proxy
// and authorization on.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ProxyInputTest,
    ::testing::Values(
        ProxyInputCase{"Complete", true, u"proxy", u"8080", true, u"admin", u""},
        ProxyInputCase{"EmptyAddress", true, u"", u"8080", false, u"",
                       u"Server address must not be empty"},
        ProxyInputCase{"PortZero", true, u"proxy", u"0", false, u"", NumberRangePrompt(1, 65535)},
        ProxyInputCase{"PortTooHigh", true, u"proxy", u"70000", false, u"",
                       NumberRangePrompt(1, 65535)},
        ProxyInputCase{"PortMissing", true, u"proxy", u"", false, u"", kPromptWholeNumber},
        ProxyInputCase{"RangeBeforeAddress", true, u"", u"0", false, u"",
                       NumberRangePrompt(1, 65535)},
        ProxyInputCase{"EmptyUserName", true, u"proxy", u"80", true, u"",
                       u"Username must not be empty"},
        ProxyInputCase{"UserNameNotNeeded", true, u"proxy", u"80", false, u"", u""},
        ProxyInputCase{"ProxyOffTakesAnEmptyAddress", false, u"", u"0", true, u"", u""},
        ProxyInputCase{"ProxyOffPortStillFitsAPort", false, u"", u"70000", false, u"",
                       NumberRangePrompt(0, 65535)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsSheetTest, ProxyFieldsFollowTheirCheckBoxes) {
    UpdatesPage page;
    page.Create();
    const auto enabled = [&page](int id) { return page.FindControl(id)->IsEnabled(); };
    for (const int id : {Proxy::kAddress, Proxy::kPort, Proxy::kAuthorization, Proxy::kLoginName,
                         Proxy::kPassword}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    page.Item<CheckBox>(Proxy::kUseProxy).Click();
    EXPECT_TRUE(enabled(Proxy::kAddress));
    EXPECT_FALSE(enabled(Proxy::kLoginName));
    page.Item<CheckBox>(Proxy::kAuthorization).Click();
    EXPECT_TRUE(enabled(Proxy::kLoginName));
    EXPECT_TRUE(enabled(Proxy::kPassword));
    // The authorization box stays ticked, yet its fields go too: login name and password need both
    // boxes on.
    page.Item<CheckBox>(Proxy::kUseProxy).Click();
    for (const int id : {Proxy::kAddress, Proxy::kPort, Proxy::kAuthorization, Proxy::kLoginName,
                         Proxy::kPassword}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
}

TEST_F(SettingsSheetTest, ThePasswordIsShownMaskedAndThePortTakesDigitsOnly) {
    ProxySettings given;
    given.Password = u"secret";
    given.UseProxy = true;
    UpdatesPage page(given);
    page.Create();
    EXPECT_EQ(page.Item<EditControl>(Proxy::kPassword).DisplayText(), u"******");
    EditControl& port = page.Item<EditControl>(Proxy::kPort);
    // Characters other than digits are dropped one by one rather than the whole entry being
    // refused.
    port.TypeOver(u"-12a3");
    EXPECT_EQ(port.Value(), u"123");
}

// --- result page ------------------------------------------------------------------------------

TEST_F(SettingsSheetTest, DependentOptionsAreReadOnlyUntilTheirSwitchIsOn) {
    PluginSettings settings;
    // In order: heuristics off, level 0, big files not skipped, size 250. Both switches are off,
    // so the level and the size start read-only.
    settings.Options = {false, 0, false, 250};
    ResultHandlingPage page(settings);
    page.Create();
    PropertyGrid& grid = page.Item<PropertyGrid>(kResultGridId);
    EXPECT_TRUE(grid.FindItem(u"Heuristic level")->IsReadOnly());
    EXPECT_TRUE(grid.FindItem(u"Big file size (MB)")->IsReadOnly());
    // A read-only item refuses the value, so switching heuristics on has to come first; Medium is
    // then stored as level 1.
    EXPECT_FALSE(grid.EnterValue(u"Heuristic level", u"Medium"));
    EXPECT_TRUE(grid.EnterValue(u"Use Heuristic Scanning", u"True"));
    EXPECT_FALSE(grid.FindItem(u"Heuristic level")->IsReadOnly());
    EXPECT_TRUE(grid.EnterValue(u"Heuristic level", u"Medium"));
    EXPECT_EQ(page.Options(), (ScanOptions{true, 1, false, 250}));
}

TEST_F(SettingsSheetTest, TheGridListsTheOptionsThenTheResultsInCodeOrder) {
    ResultHandlingPage page;
    page.Create();
    const auto& categories = page.Item<PropertyGrid>(kResultGridId).Categories();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0]->Caption(), u"Scanning Options");
    std::vector<std::u16string> results;
    // The rows follow the result codes, which have gaps: Infected is 1 and Suspicious 3, and Not
    // Scanned, code 4, has no row.
    for (const auto& item : categories[1]->Children()) {
        results.push_back(item->Caption());
    }
    EXPECT_EQ(results,
              (std::vector<std::u16string>{u"Infected", u"Suspicious", u"Corrupted",
                                           u"Access Denied", u"Failure", u"Password Protected"}));
    const PropertyGridItem& skip = *categories[0]->Children()[2];
    EXPECT_EQ(skip.Caption(), u"Skip big files");
    EXPECT_EQ(skip.Description(), u"Don't scan files over a certain size");
}

TEST_F(SettingsSheetTest, BadSizesAndUnknownActionsChangeNothing) {
    PluginSettings settings;
    // Action 7 has no name; the grid shows the bare number and the settings keep it instead of
    // falling back to a known action.
    settings.ResultActions.Entries.at(1).Action = static_cast<ScanAction>(7);
    ResultHandlingPage page(settings);
    page.Create();
    PropertyGrid& grid = page.Item<PropertyGrid>(kResultGridId);
    EXPECT_EQ(grid.FindItem(u"Infected")->ValueText(), u"7");
    // A negative number, a word and a value too large for 32 bits: each is refused and the old
    // size stays.
    for (const char16_t* size : {u"-1", u"big", u"99999999999"}) {
        EXPECT_FALSE(grid.EnterValue(u"Big file size (MB)", size));
    }
    EXPECT_EQ(page.Options(), settings.Options);
    EXPECT_EQ(page.Actions(), settings.ResultActions);
}

TEST_F(SettingsSheetTest, ABigFileSizeBelowOneIsRefusedWithTheReason) {
    PluginSettings settings;
    ResultHandlingPage page(settings);
    page.Create();
    PropertyGrid& grid = page.Item<PropertyGrid>(kResultGridId);
    for (const char16_t* size : {u"0", u"-5"}) {
        EXPECT_FALSE(grid.EnterValue(u"Big file size (MB)", size));
    }
    // Two refusals, two messages: each bad entry is explained on its own. 1 is the smallest size
    // accepted.
    EXPECT_EQ(ScriptedHost::Get().messageBoxTexts,
              std::vector<std::u16string>(
                  2, u"The big file size must be a whole number of at least 1 MB."));
    EXPECT_EQ(page.Options(), settings.Options);
    EXPECT_TRUE(grid.EnterValue(u"Big file size (MB)", u"1"));
    EXPECT_EQ(page.Options().BigFileSizeMB, 1);
}

// --- HTTP page --------------------------------------------------------------------------------

struct NewBlockPage {
    std::u16string Name;
    std::u16string Html;
};

// Saves and deletes as the console's store would, answering as the engine would, and edits as
// the user of the editor would: one press of Save.
struct RecordingStore : BlockPageStore, BlockPageEditor {
    std::vector<std::u16string> calls;
    // While this is empty, EditPage acts as if the user closed the editor without saving; newPage
    // does the same for CreatePage.
    std::optional<std::u16string> editedText;
    std::optional<NewBlockPage> newPage;
    std::vector<std::u16string> editorTexts;
    bool saves = true;
    bool deletes = true;

    bool SaveBlockPage(std::u16string_view name, std::u16string_view html) override {
        calls.push_back(u"save " + std::u16string(name) + u" " + std::u16string(html));
        // The call is recorded even when the answer is a failure, so tests can tell a refused save
        // from one that was not tried.
        return saves;
    }
    bool DeleteBlockPage(std::u16string_view name) override {
        calls.push_back(u"delete " + std::u16string(name));
        return deletes;
    }
    bool EditPage(const std::u16string& html, const SaveBlockPageText& save) override {
        editorTexts.push_back(html);
        // The name is passed empty because the page being edited already has one; the settings
        // page fills it in, as the recorded save of BlockPage.html shows.
        return editedText && save(u"", *editedText);
    }
    std::optional<std::u16string> CreatePage(const BlockPageList&, const std::u16string& html,
                                             Dialog*, const SaveBlockPageText& save) override {
        editorTexts.push_back(html);
        // A failed save yields no name, which is how the settings page learns that there is
        // nothing to list.
        if (!newPage || !save(newPage->Name, newPage->Html)) {
            return std::nullopt;
        }
        return newPage->Name;
    }
};

class HttpPageTest : public SettingsSheetTest {
  protected:
    HttpPageTest() {
        // Written with forward slashes, but the settings page opens files with backslashes, so the
        // host's files are keyed that way.
        http.BlockPages.Folder = u"C:/Pages/";
        http.BlockPages.Pages.Insert(u"BlockPage.html");
        http.BlockPages.Pages.Insert(u"Adult.html");
    }
    HTTPScanPage& Open(bool dataLists = false) {
        // Tests must set up http before calling Open, since the page is built from it here. The
        // store is passed twice, once as the store and once as the editor.
        page = std::make_unique<HTTPScanPage>(http, &store, dataLists, &store);
        EXPECT_TRUE(page->Create());
        return *page;
    }
    ComboBox& Pages() { return page->Item<ComboBox>(Http::kPages); }
    bool Enabled(int id) { return page->FindControl(id)->IsEnabled(); }

    HttpSettings http;
    RecordingStore store;
    // Declared after store, so it is destroyed first and does not outlive the store it was given.
    std::unique_ptr<HTTPScanPage> page;
};

TEST_F(HttpPageTest, SwitchedOffEverythingButTheSwitchIsDisabled) {
    http.Enabled = false;
    // The list switch is on already, so the site list is disabled only because scanning itself is
    // off. After the click below, the site fields open up while the type fields wait for their own
    // switch.
    http.DoNotScanSitesInList = true;
    Open(true);
    for (const std::unique_ptr<Control>& control : page->Controls()) {
        if (control->Id() != Control::kNoId) {
            EXPECT_EQ(control->IsEnabled(), control->Id() == Http::kEnabled) << control->Id();
        }
    }
    page->Item<CheckBox>(Http::kEnabled).Click();
    for (const int id : {Http::kNewPage, Http::kPages, Http::kResults, Http::kSiteSwitch,
                         Http::kTypeSwitch, Http::kSiteList, Http::kChooseSiteList}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    for (const int id : {Http::kTypeList, Http::kChooseTypeList, Http::kScanTypes}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
}

TEST_F(HttpPageTest, ResultListOffersTheSixBlockingResultsWithInfectedFirst) {
    Open();
    const ComboBox& results = page->Item<ComboBox>(Http::kResults);
    EXPECT_EQ(results.ItemTexts(),
              (std::vector<std::u16string>{u"Infected", u"Suspicious", u"Corrupted",
                                           u"Access Denied", u"Failure", u"Password Protected"}));
    EXPECT_EQ(results.SelectedText(), u"Infected");
    EXPECT_EQ(Pages().SelectedText(), u"BlockPage.html");
    // BlockPage.html is the default that results fall back to, so it can be edited but not
    // deleted.
    EXPECT_FALSE(Enabled(Http::kDeletePage));
    EXPECT_TRUE(Enabled(Http::kEditPage));
}

TEST_F(HttpPageTest, AMappingInAnotherLetterCaseSelectsNothing) {
    // Selection compares names exactly, while deleting a page also resets mappings that differ
    // only in letter case.
    http.ResultPages.Pages[1] = u"adult.html";
    Open();
    EXPECT_FALSE(Pages().HasSelection());
    EXPECT_FALSE(Enabled(Http::kEditPage));
}

TEST_F(HttpPageTest, PickingAPageMapsTheSelectedResultAtOnce) {
    Open();
    page->Item<ComboBox>(Http::kResults).Choose(u"Suspicious");
    Pages().Choose(u"Adult.html");
    // Key 3 is the result code of Suspicious, not its place in the list.
    EXPECT_EQ(page->Settings().ResultPages.Pages.at(3), u"Adult.html");
    EXPECT_TRUE(Enabled(Http::kDeletePage));
    page->Item<ComboBox>(Http::kResults).Choose(u"Infected");
    EXPECT_EQ(Pages().SelectedText(), u"BlockPage.html");
}

TEST_F(HttpPageTest, DeletingThePageAsksThenDeletesAndOkMapsTheDefault) {
    http.ResultPages.Pages[1] = u"Adult.html";
    Open();
    // Answer 0 must leave the store untouched; answer 6 confirms the deletion. Two questions are
    // asked but one delete is recorded.
    ScriptedHost::Get().messageBoxAnswer = 0;
    page->Item<Button>(Http::kDeletePage).Click();
    EXPECT_TRUE(store.calls.empty());
    ScriptedHost::Get().messageBoxAnswer = 6;
    page->Item<Button>(Http::kDeletePage).Click();
    EXPECT_EQ(ScriptedHost::Get().messageBoxTexts,
              (std::vector<std::u16string>(2, u"Are you sure you want to delete this HTML page?")));
    EXPECT_EQ(store.calls, std::vector<std::u16string>{u"delete Adult.html"});
    EXPECT_EQ(Pages().ItemTexts(), std::vector<std::u16string>{u"BlockPage.html"});
    EXPECT_FALSE(Pages().HasSelection());
    page->OnOK();
    EXPECT_EQ(page->Settings().ResultPages.Pages.at(1), u"BlockPage.html");
}

TEST_F(HttpPageTest, EditingReadsThePageFromTheFolderAndSavesWhatTheEditorGave) {
    ScriptedHost::Get().files[u"C:\\Pages\\BlockPage.html"] = "<p>caf\xC3\xA9</p>";
    store.editedText = u"<p>edited</p>";
    Open();
    page->Item<Button>(Http::kEditPage).Click();
    EXPECT_EQ(ScriptedHost::Get().openedPaths,
              std::vector<std::u16string>{u"C:\\Pages\\BlockPage.html"});
    EXPECT_EQ(store.editorTexts, std::vector<std::u16string>{u"<p>café</p>"});
    EXPECT_EQ(store.calls, std::vector<std::u16string>{u"save BlockPage.html <p>edited</p>"});
    EXPECT_EQ(ScriptedHost::Get().openFiles, 0);
}

TEST_F(HttpPageTest, AnEmptyOrMissingPageIsNotEditedAndIsClosed) {
    ScriptedHost::Get().files[u"C:\\Pages\\BlockPage.html"] = "";
    Open();
    page->Item<Button>(Http::kEditPage).Click();
    // Adult.html has no entry in the host's files, so this is the missing page; the other one
    // exists with no content.
    Pages().Choose(u"Adult.html");
    page->Item<Button>(Http::kEditPage).Click();
    EXPECT_EQ(ScriptedHost::Get().openedPaths.size(), 2u);
    EXPECT_TRUE(store.editorTexts.empty());
    EXPECT_EQ(ScriptedHost::Get().openFiles, 0);
}

TEST_F(HttpPageTest, ANewPageIsSavedAndListedButNotMapped) {
    store.newPage = NewBlockPage{u"Fresh.html", u"<p>new</p>"};
    Open();
    page->Item<Button>(Http::kNewPage).Click();
    ASSERT_EQ(store.editorTexts.size(), 1u);
    EXPECT_EQ(store.editorTexts[0],
              u"<HTML>\n<HEAD>\n</HEAD>\n<BODY style=\"border:none\">\n\tNew block page\n"
              u"</BODY>\n</HTML>");
    EXPECT_EQ(store.calls, std::vector<std::u16string>{u"save Fresh.html <p>new</p>"});
    EXPECT_EQ(Pages().ItemTexts(),
              (std::vector<std::u16string>{u"Adult.html", u"BlockPage.html", u"Fresh.html"}));
    // Adding the page to the list must not change the selection, or a result would be mapped to it
    // unasked.
    EXPECT_EQ(Pages().SelectedText(), u"BlockPage.html");
    EXPECT_TRUE(page->Settings().ResultPages.Pages.empty());
}

TEST_F(HttpPageTest, ANewPageWhoseNameIsNoBlockPageNameIsRefused) {
    // A name with a folder, a wrong extension, and an extension with nothing before it.
    for (const char16_t* name : {u"..\\QndEng.so.html", u"page.htm", u".html"}) {
        store.newPage = NewBlockPage{name, u"<p>x</p>"};
        Open();
        page->Item<Button>(Http::kNewPage).Click();
        // Taking the texts out with exchange clears them, so each round sees just its own message.
        EXPECT_EQ(std::exchange(ScriptedHost::Get().messageBoxTexts, {}),
                  std::vector<std::u16string>{
                      u"A block page name is a file name ending in \".html\", without a folder."})
            << std::u16string(name).size();
        EXPECT_TRUE(TakeShownMessageBoxes().empty());
        EXPECT_EQ(Pages().Count(), 2);
    }
    EXPECT_TRUE(store.calls.empty());
}

// The page on the console's own editor and store: the user works in the editor dialog, and
// each page saved leaves for the engine as message 200 with its name and text.
TEST_F(HttpPageTest, EditAndNewRunTheEditorDialogAndSaveThroughTheConsole) {
    ScriptedHost::Get().files[u"C:\\Pages\\Adult.html"] = "<p>old</p>";
    const AnsweringEngine engine(communications, 9, model);
    DialogBlockPageEditor editor;
    // model takes the place of RecordingStore, so a save goes out through the communications
    // object, whose sent bytes are read back below.
    page = std::make_unique<HTTPScanPage>(http, &model, false, &editor);
    ASSERT_TRUE(page->Create());
    // Called for each dialog that opens. Editing a page opens the editor dialog; a new page also
    // opens the one that asks for its name, hence the choice by type.
    const ScopedModalDriver user([](Dialog& shown) {
        if (auto* name = dynamic_cast<SaveHtmlNameDialog*>(&shown)) {
            name->Item<EditControl>(kHtmlNameEditId).TypeOver(u"Fresh.html");
            name->Item<Button>(kIdOk).Click();
        } else if (auto* pageEditor = dynamic_cast<BlockPageEditDialog*>(&shown)) {
            // The caret goes to the start so that the placeholder lands before the existing text.
            // Here 200 is a toolbar command that inserts ${VIRUS}; it has nothing to do with
            // message code 200 below.
            pageEditor->Tabs().Editor().Select(0, 0);
            pageEditor->PlaceholderToolbar().Click(200);
            pageEditor->Item<Button>(kIdOk).Click();
        }
    });
    Pages().Choose(u"Adult.html");
    page->Item<Button>(Http::kEditPage).Click();
    page->Item<Button>(Http::kNewPage).Click();

    std::vector<std::pair<std::u16string, std::u16string>> saved;
    for (const auto& send : communications.Sends()) {
        MessageStream stream(send.bytes.data(), static_cast<uint32_t>(send.bytes.size()));
        ASSERT_EQ(stream.GetMessageCode(), 200u);
        // Read in a statement of its own because the order in which function arguments are
        // evaluated is not fixed; two reads in one call could swap name and text.
        std::u16string name = stream.ReadWideString();
        saved.emplace_back(std::move(name), stream.ReadWideString());
        EXPECT_EQ(stream.ReadPosition(), stream.TotalLength());
    }
    EXPECT_EQ(saved, (std::vector<std::pair<std::u16string, std::u16string>>{
                         {u"Adult.html", u"${VIRUS}<p>old</p>"},
                         {u"Fresh.html", std::u16string(u"${VIRUS}") + kNewBlockPageHtml}}));
    EXPECT_EQ(Pages().ItemTexts(),
              (std::vector<std::u16string>{u"Adult.html", u"BlockPage.html", u"Fresh.html"}));
}

TEST_F(HttpPageTest, TickingAListWithoutANameAsksTheChooser) {
    OfferDataLists();
    // Success flag, chosen name and its length, 6 for Chosen.
    ScriptedHost::Get().chooserAnswers = {{1, u"Chosen", 6}};
    Open(true);
    page->Item<CheckBox>(Http::kSiteSwitch).Click();
    EXPECT_EQ(page->Item<EditControl>(Http::kSiteList).Value(), u"Chosen");
    EXPECT_TRUE(Enabled(Http::kChooseSiteList));
    page->Item<CheckBox>(Http::kSiteSwitch).Click();  // has a name now
    EXPECT_EQ(ScriptedHost::Get().chooserSizes.size(), 1u);
}

TEST_F(HttpPageTest, ANewPageTheEngineDidNotSaveIsNotListed) {
    // The name itself is valid, 123 letters plus the extension, so it reaches the store and the
    // refusal comes from there.
    store.newPage = NewBlockPage{std::u16string(123, u'a') + u".html", u"<p>new</p>"};
    store.saves = false;
    Open();
    page->Item<Button>(Http::kNewPage).Click();
    EXPECT_EQ(store.calls.size(), 1u);
    EXPECT_EQ(Pages().ItemTexts(), (std::vector<std::u16string>{u"Adult.html", u"BlockPage.html"}));
    EXPECT_EQ(ScriptedHost::Get().messageBoxTexts,
              std::vector<std::u16string>{u"The block page could not be saved on the server."});
    page->OnOK();
    EXPECT_EQ(page->Settings().BlockPages.Pages.Entries().size(), 2u);
}

// Every mapping of the deleted page falls back as the engine's did, the selected result's and
// the others' alike, so that OK cannot map a result to the deleted file again.
TEST_F(HttpPageTest, ADeletedPageLeavesNoMappingInTheCopy) {
    // Result 1 is the selected one, 3 names the page in other letter case, and 5 is already at the
    // default and must stay there.
    http.ResultPages.Pages = {{1, u"Adult.html"}, {3, u"adult.HTML"}, {5, u"BlockPage.html"}};
    Open();
    page->Item<Button>(Http::kDeletePage).Click();
    EXPECT_EQ(store.calls, std::vector<std::u16string>{u"delete Adult.html"});
    page->OnOK();
    EXPECT_EQ(page->Settings().ResultPages.Pages,
              (std::map<uint32_t, std::u16string>{
                  {1, u"BlockPage.html"}, {3, u"BlockPage.html"}, {5, u"BlockPage.html"}}));
    EXPECT_FALSE(page->Settings().BlockPages.Pages.Contains(u"Adult.html"));
}

TEST_F(HttpPageTest, ADeleteTheEngineDidNotDoKeepsThePageAndItsMappings) {
    http.ResultPages.Pages = {{1, u"Adult.html"}, {3, u"Adult.html"}};
    store.deletes = false;
    Open();
    page->Item<Button>(Http::kDeletePage).Click();
    EXPECT_EQ(ScriptedHost::Get().messageBoxTexts.back(),
              u"The block page could not be deleted on the server.");
    EXPECT_EQ(Pages().ItemTexts(), (std::vector<std::u16string>{u"Adult.html", u"BlockPage.html"}));
    EXPECT_EQ(page->Settings().ResultPages.Pages.at(3), u"Adult.html");
}

TEST_F(HttpPageTest, EditingAPageWithABadOrHugeFileReadsNothingOfIt) {
    http.BlockPages.Pages.Insert(u"..\\QndEng.so");
    http.BlockPages.Pages.Insert(u"Big.html");
    // One byte more than 8 MiB. The file is opened but its text does not reach the editor; the
    // name with a folder is refused even before opening.
    ScriptedHost::Get().files[u"C:\\Pages\\Big.html"] = std::string(8 * 1024 * 1024 + 1, 'x');
    // With a text set, the editor would save if it were called, so the empty call list shows that
    // it was not.
    store.editedText = u"x";
    Open();
    Pages().Choose(u"..\\QndEng.so");
    page->Item<Button>(Http::kEditPage).Click();
    EXPECT_TRUE(ScriptedHost::Get().openedPaths.empty());
    Pages().Choose(u"Big.html");
    page->Item<Button>(Http::kEditPage).Click();
    EXPECT_EQ(ScriptedHost::Get().openedPaths, std::vector<std::u16string>{u"C:\\Pages\\Big.html"});
    EXPECT_EQ(ScriptedHost::Get().openFiles, 0);
    EXPECT_TRUE(store.editorTexts.empty());
    EXPECT_TRUE(store.calls.empty());
}

struct ChooserCase {
    const char* name;
    std::vector<ScriptedHost::ChooserAnswer> answers;
    // Buffer sizes offered, one entry for each time the chooser was asked.
    std::vector<uint32_t> sizes;
    std::u16string result;
};

class ChooserTest : public SettingsSheetTest, public ::testing::WithParamInterface<ChooserCase> {};

TEST_P(ChooserTest, AsksOnceMoreOnlyWhenMoreRoomIsNeeded) {
    OfferDataLists();
    ScriptedHost::Get().chooserAnswers = GetParam().answers;
    EXPECT_EQ(ChooseDataList(), GetParam().result);
    EXPECT_EQ(ScriptedHost::Get().chooserSizes, GetParam().sizes);
}

// The first try offers 500. An answer of 0 with a larger size leads to a second try with exactly
// that size, as with 800; if that fails too, the name is empty. In Cancelled the size is 500, no
// more than offered, so there is no second try. A size may reach 65536, while 65537 or 0xFFFFFFFF
// ends the search at once.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChooserTest,
    ::testing::Values(
        ChooserCase{"First", {{1, u"Sites", 5}}, {500}, u"Sites"},
        ChooserCase{"Bigger", {{0, u"", 800}, {1, u"Long", 4}}, {500, 800}, u"Long"},
        ChooserCase{"BiggerFails", {{0, u"", 800}, {0, u"", 800}}, {500, 800}, u""},
        ChooserCase{"Cancelled", {{0, u"", 500}}, {500}, u""},
        ChooserCase{"LargestBuffer", {{0, u"", 65536}, {1, u"Huge", 4}}, {500, 65536}, u"Huge"},
        ChooserCase{"OverTheBound", {{0, u"", 65537}}, {500}, u""},
        ChooserCase{"Unbounded", {{0, u"", 0xFFFFFFFF}}, {500}, u""}),
    [](const auto& info) { return std::string(info.param.name); });

// OfferDataLists is not called here, so there is no chooser to ask.
TEST(ChooseDataListUnbound, GivesAnEmptyName) {
    EXPECT_EQ(ChooseDataList(), u"");
}

}  // namespace
}  // namespace qnd::test
