// The settings sheet's block pages against the loaded engine: the console's store sends its
// messages over a link whose own thread hands them to the component as the host would, and
// hands the component's answers back to the console's model while the window thread waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/BlockPageEditDialog.h"
#include "console/BlockPageEditing.h"
#include "console/ConsolePanel.h"
#include "console/DialogBlockPageEditor.h"
#include "console/HTTPScanPage.h"
#include "console/QndSettingsDialog.h"
#include "console/ResultHandlingPage.h"
#include "console/SaveHtmlNameDialog.h"
#include "framework/util/NativePath.h"
#include "outside/host/ConsolePeer.h"
#include "outside/host/FakeHost.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/PermissionsFake.h"
#include "outside/host/SerialExecutor.h"
#include "outside/host/SettingsStoreFake.h"
#include "outside/host/UdbFake.h"
#include "platform/TextConversion.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/ModalDriver.h"
#include "platform/ui/PropertyGrid.h"
#include "platform/ui/UiMessages.h"
#include "platform/ui/Window.h"
#include "protocol/BlockPageName.h"
#include "tests/console/EngineMessages.h"
#include "tests/console/SettingsSheetHost.h"
#include "tests/support/ScratchFolder.h"

namespace qnd::test {
namespace {

namespace fs = std::filesystem;
namespace Http = HttpPageControl;
using namespace std::chrono_literals;

// The two ends of one link. What is sent to kConsoleLink is handed to the engine as the peer's
// block, and what is sent to kEngineSide is handed to the console's model, which knows the engine
// by the number kConsoleLink.
constexpr ConnectionId kConsoleLink = 9;
constexpr ConnectionId kEngineSide = 50;
constexpr size_t kWwwTab = 1;
// The tests seed scan options directly under this key, and StoredMapping appends the path of the
// result page mappings to it.
constexpr char16_t kScan[] = u"Quendal AV for Halvorn\\Scan Settings";

// The console's remote files are the server's own files here.
struct ServerFiles {
    // Every path asked for, including those that could not be opened, so an empty list proves that
    // no open was even tried.
    std::vector<std::u16string> opened;
    // The whole bytes of each opened file. A handle is 100 plus the index here, so entries must
    // not be removed or reordered while a test runs.
    std::vector<std::string> contents;

    // One instance for the process, because the functions below are offered as plain entries and
    // have no object to reach their state through.
    static ServerFiles& Get() {
        static ServerFiles files;
        return files;
    }
};

namespace server_files {

// Records the path before trying it, then takes in the whole file at once. A later change on disk
// therefore shows only after another open.
uintptr_t Open(const char16_t* path, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t*, uint32_t*) {
    ServerFiles& files = ServerFiles::Get();
    files.opened.emplace_back(path);
    std::ifstream in(ToNativePath(path), std::ios::binary);
    if (!in) {
        // All bits set is the failure result, which cannot be confused with a handle because those
        // count up from 100.
        return static_cast<uintptr_t>(-1);
    }
    files.contents.emplace_back(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
    // The first file opened in a test gets handle 100 and the second 101; the other functions
    // subtract 100 to find the bytes again.
    return 100 + files.contents.size() - 1;
}

// The contents stay in place after a close, since dropping an entry would shift the index behind
// each later handle.
uint32_t Close(uintptr_t, uint32_t*, uint32_t*) {
    return 1;
}

uint32_t GetSize(uintptr_t handle, uint32_t*, uint32_t*, uint32_t*) {
    return static_cast<uint32_t>(ServerFiles::Get().contents.at(handle - 100).size());
}

// No position is kept for a handle, so a read starts at the first byte of the file. A count larger
// than the file is cut to its size, and that number is reported through read.
uint32_t Read(uintptr_t handle, void* buffer, uint32_t count, uint32_t* read, uint32_t*,
              uint32_t*) {
    const std::string& bytes = ServerFiles::Get().contents.at(handle - 100);
    *read = std::min<uint32_t>(count, static_cast<uint32_t>(bytes.size()));
    std::copy_n(bytes.data(), *read, static_cast<char*>(buffer));
    return 1;
}

}  // namespace server_files

std::u16string Units(std::initializer_list<char16_t> units) {
    return std::u16string(units);
}

// Answers 0 to whatever it is sent, so it can stand as the console's panel without taking part in
// a test.
struct QuietPanel : Window {
    intptr_t OnMessage(uint32_t, uintptr_t, intptr_t) override { return 0; }
};

// Names a new page and saves it once, as a user pressing Save would.
struct NamingEditor : BlockPageEditor {
    std::u16string name;
    bool EditPage(const std::u16string&, const SaveBlockPageText&) override { return false; }
    std::optional<std::u16string> CreatePage(const BlockPageList&, const std::u16string& html,
                                             Dialog*, const SaveBlockPageText& save) override {
        // The name is handed back only if the save succeeded, so the caller sees a refusal as an
        // empty optional.
        return save(name, html) ? std::optional(name) : std::nullopt;
    }
};

// Three parties meet here: the test's thread runs the dialogs and sends, the link's thread carries
// messages both ways, and the loaded component answers. Tests call StartEngine after placing their
// files and store values, then change things through RunSheet or GiveEngine and compare the
// engine's list, the store and the folder.
class BlockPagesWithTheEngine : public SettingsSheetTest {
  protected:
    void SetUp() override {
        SettingsSheetTest::SetUp();
        OfferInterface(u"RemoteFileInterface", 20,
                       {{13, Entry(server_files::Open)},
                        {14, Entry(server_files::Close)},
                        {15, Entry(server_files::GetSize)},
                        {17, Entry(server_files::Read)}});
        // The recorder is static and would otherwise carry opened paths and handles over from an
        // earlier test in the same process.
        ServerFiles::Get() = ServerFiles();
        // A fault the host reports fails the running test even when its own expectations hold.
        host.SetFaultHandler([](const std::string& fault) { ADD_FAILURE() << fault; });
        ::setenv("QND_PROTECTION_KEY_FILE", (scratch / "keys/protection.key").c_str(), 1);
        scratch.Write("module/BlockPage.html", "<p>default</p>");
        scratch.Write("module/Virus.html", "<p>virus</p>");
        scratch.Write("module/Other.html", "<p>other</p>");
        // The length is given because the text holds a zero byte: 4 bytes before it, the zero, and
        // 5 after make 10. Without the length the string would end after "<p>a".
        scratch.Write("module/Nul.html", std::string("<p>a\0b</p>", 10));
        // The component is loaded from the same scratch folder as the pages, so deleting or
        // overwriting pages touches only this test's copies.
        fs::copy_file(QND_ENGINE_LIBRARY, module() / "QndEng.so");
        // A panel already there, so that the full state does not make one on the link's thread.
        KeepPanel(std::make_unique<QuietPanel>());
    }

    void TearDown() override {
        // The host stops while the link is still open, so anything the component sends on its way
        // down still has a link to go to. The panel is released only after the link has closed.
        host.Stop();
        link.Close();
        ReleasePanel();
        SettingsSheetTest::TearDown();
    }

    // Loads the component, links the console to it and gives the model the engine's state.
    void StartEngine() {
        // A failed assertion here leaves only this function, not the test that called it; the test
        // is marked failed and goes on.
        ASSERT_EQ(host.Load((module() / "QndEng.so").string()), 0u);
        host.Offer(logging);
        host.Offer(store);
        host.Offer(communications);
        host.Offer(permissions);
        host.Offer(udb);
        peer = std::make_unique<ConsolePeer>(host, communications, kEngineSide);
        const UserHandle user = udb.AddUser(u"console user", u"S-1-5-21-7");
        // Both rights are granted before the peer connects as this user.
        permissions.Grant(user, 0);
        permissions.Grant(user, 1);
        ASSERT_TRUE(peer->Connect(user));
        communications.DeliverSendsTo(kConsoleLink, [this](const std::vector<uint8_t>& bytes) {
            // A lost message is dropped before it is posted, so the sender gets no sign of it,
            // just as with a message that vanished on the way.
            if (Lost(bytes)) {
                return;
            }
            // The bytes are captured by copy because the task runs later on the link's thread,
            // when the sender's buffer may be gone.
            link.Post([this, bytes] { peer->SendBlock(bytes); });
        });
        communications.DeliverSendsTo(kEngineSide, [this](const std::vector<uint8_t>& bytes) {
            if (Lost(bytes)) {
                return;
            }
            link.Post([this, bytes] {
                MessageStream stream;
                stream.Receive(bytes.data(), static_cast<uint32_t>(bytes.size()));
                // The model takes the answer on the link's thread, while the thread that sent the
                // request may be waiting for it.
                model.HandleEngineMessage(kConsoleLink, stream);
            });
        });
        // The first state request fills the model, so a test can open the sheet straight after
        // StartEngine.
        SendFromConsole(Message(kMessageStateRequest));
    }

    // The link loses the next message of that code, in either direction; the console's and the
    // link's threads both ask.
    void LoseNext(uint16_t code) {
        const std::lock_guard lock(lostMutex);
        // Only one code is held at a time, so a second call replaces a loss that has not happened
        // yet.
        lost = code;
    }
    bool Lost(const std::vector<uint8_t>& bytes) {
        const MessageStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        const std::lock_guard lock(lostMutex);
        if (!lost.has_value() || stream.GetMessageCode() != *lost) {
            return false;
        }
        // The loss is used up by the first match. With kMessageStateRequest set, the next state
        // request vanishes and the one after it gets through, which lets a test still ask the
        // engine for its state afterwards.
        lost.reset();
        return true;
    }

    // Sends as the console does, and lets the link carry it and every answer.
    void SendFromConsole(const MessageStream& stream) {
        BroadcastToConsoles(stream);
        // Callers rely on this wait: when it returns in time, the model already holds the answers.
        // Running out of the ten seconds fails the test but does not end it.
        ASSERT_TRUE(link.WaitIdle(10s));
    }

    // Goes around the sheet, so the engine receives values that the sheet's own controls might
    // refuse.
    void GiveEngine(const PluginSettings& settings) {
        MessageStream stream = Message(kMessageSettings);
        settings.Write(stream);
        SendFromConsole(stream);
    }

    // What the engine holds now, from its answer to a state request.
    PluginSettings EngineSettings() {
        // Asking also refreshes the console's model, so a test that wants to know what the model
        // held before must take its snapshot first.
        SendFromConsole(Message(kMessageStateRequest));
        return model.Snapshot().Settings;
    }

    // Runs the sheet through the console's entry with the real editor; the user is the three
    // functions, one per kind of dialog.
    bool RunSheet(const std::function<void(QndSettingsDialog&)>& onSheet,
                  const std::function<void(BlockPageEditDialog&)>& onEditor = {},
                  const std::function<void(SaveHtmlNameDialog&)>& onName = {}) {
        // Dialogs nest: a click made inside onSheet can open the editor, whose function then runs
        // before that click returns, and the name dialog can open inside the editor in the same
        // way. A dialog with no function for its kind is left unanswered.
        const ScopedModalDriver driver([&](Dialog& shown) {
            if (auto* sheet = dynamic_cast<QndSettingsDialog*>(&shown)) {
                onSheet(*sheet);
            } else if (auto* editor = dynamic_cast<BlockPageEditDialog*>(&shown);
                       editor && onEditor) {
                onEditor(*editor);
            } else if (auto* name = dynamic_cast<SaveHtmlNameDialog*>(&shown); name && onName) {
                onName(*name);
            }
        });
        DialogBlockPageEditor editor;
        const bool ok = EditEngineSettings(model, &editor);
        // Closing the sheet may have sent messages that are still on the link, and the checks
        // after this call need them handled.
        EXPECT_TRUE(link.WaitIdle(10s));
        return ok;
    }

    // The page the settings store maps the result code to, as the engine saved it.
    std::u16string StoredMapping(uint32_t code) const {
        std::u16string key = std::u16string(kScan) + u"\\HTTP Settings\\Result Page Mappings\\";
        // The key's last part is the code in decimal, padded with zeros to eight digits: 3 becomes
        // 00000003. Codes must have at most eight digits for the padding to work.
        const std::string number = std::to_string(code);
        key +=
            std::u16string(8 - number.size(), u'0') + std::u16string(number.begin(), number.end());
        const std::optional<SettingsStoreFake::StoredValue> value = store.Get(key, u"Filename");
        std::u16string text;
        // The value is stored as UTF-16 with the low byte first, so the bytes 0x56 0x00 give the
        // letter V. A value that is missing yields an empty string, and an odd last byte is
        // ignored.
        for (size_t at = 0; value && at + 1 < value->bytes.size(); at += 2) {
            text.push_back(static_cast<char16_t>(value->bytes[at] | (value->bytes[at + 1] << 8)));
        }
        // Cuts the text at its terminating zero; without one the whole text is kept.
        return text.substr(0, text.find(u'\0'));
    }

    fs::path module() const { return scratch.Path() / "module"; }
    bool PageFileExists(const std::u16string& name) const {
        return fs::is_regular_file(module() / ToNativePath(name));
    }

    // Declared first and so destroyed last, which keeps the folder there until the host that
    // loaded a library from it is gone.
    ScratchFolder scratch;
    FakeHost host;
    LoggingFake logging;
    SettingsStoreFake store;
    PermissionsFake permissions;
    UdbFake udb;
    std::unique_ptr<ConsolePeer> peer;
    // Its tasks use peer and model, and the delivery functions use lostMutex and lost, which are
    // destroyed before it. TearDown therefore closes the link explicitly instead of leaving that
    // to the destructors.
    SerialExecutor link;
    std::mutex lostMutex;
    std::optional<uint16_t> lost;
};

TEST_F(BlockPagesWithTheEngine, DeletingAMappedPageThenOkMapsNoResultToAMissingFile) {
    StartEngine();
    PluginSettings mapped = EngineSettings();
    // Two codes share the page to be deleted and a third uses another page, so the test sees both
    // the mappings that must move and one that must stay.
    mapped.Http.ResultPages.Pages = {{1, u"Virus.html"}, {3, u"Virus.html"}, {8, u"Other.html"}};
    GiveEngine(mapped);

    EXPECT_TRUE(RunSheet([](QndSettingsDialog& sheet) {
        ASSERT_TRUE(sheet.SelectPage(kWwwTab));
        Dialog& www = sheet.ActivePage();
        // Delete acts on the selected page, so the function stops here if the box shows a
        // different one.
        ASSERT_EQ(www.Item<ComboBox>(Http::kPages).SelectedText(), u"Virus.html");
        EXPECT_TRUE(www.Item<Button>(Http::kDeletePage).Click());
        EXPECT_TRUE(sheet.PressOK());
    }));

    EXPECT_FALSE(PageFileExists(u"Virus.html"));
    const PluginSettings after = EngineSettings();
    EXPECT_FALSE(after.Http.BlockPages.Pages.Contains(u"Virus.html"));
    for (const auto& [code, page] : after.Http.ResultPages.Pages) {
        EXPECT_TRUE(PageFileExists(page)) << code;
    }
    EXPECT_EQ(after.Http.ResultPages.Pages.at(3), kDefaultBlockPage);
    EXPECT_EQ(after.Http.ResultPages.Pages.at(8), u"Other.html");
    // The store is checked apart from the engine's answer, since the saved mapping could still
    // name the deleted file when the one in memory does not.
    for (const uint32_t code : {1u, 3u}) {
        EXPECT_EQ(StoredMapping(code), kDefaultBlockPage) << code;
    }
    EXPECT_EQ(StoredMapping(8), u"Other.html");
}

class LossyDelete : public BlockPagesWithTheEngine,
                    public ::testing::WithParamInterface<uint16_t> {};

// Whichever of a delete's messages the link loses (the delete, the state request after it, the
// state, the settings the engine sends when the page went), OK then leaves the engine listing
// and mapping only pages it has.
TEST_P(LossyDelete, OkAfterALostMessageListsAndMapsOnlyPagesTheEngineHas) {
    StartEngine();
    PluginSettings mapped = EngineSettings();
    mapped.Http.ResultPages.Pages = {{1, u"Virus.html"}, {3, u"Virus.html"}, {8, u"Other.html"}};
    GiveEngine(mapped);

    // Set only now, because EngineSettings and GiveEngine above send messages of the same codes
    // and would use up the loss.
    LoseNext(GetParam());
    RunSheet([](QndSettingsDialog& sheet) {
        ASSERT_TRUE(sheet.SelectPage(kWwwTab));
        Dialog& www = sheet.ActivePage();
        ASSERT_EQ(www.Item<ComboBox>(Http::kPages).SelectedText(), u"Virus.html");
        EXPECT_TRUE(www.Item<Button>(Http::kDeletePage).Click());
        EXPECT_TRUE(sheet.PressOK());
    });

    // What the console holds from the settings the engine sent back after OK.
    const auto learnt = model.Snapshot().Settings.Http.BlockPages.Pages.Entries();
    // This request refreshes the model, so learnt had to be taken before it.
    const PluginSettings after = EngineSettings();
    for (const std::u16string& page : after.Http.BlockPages.Pages.Entries()) {
        EXPECT_TRUE(PageFileExists(page)) << ToNativePath(page);
    }
    // Either outcome is accepted: with the delete itself lost the page may remain. What matters is
    // that the list and the folder agree.
    EXPECT_EQ(after.Http.BlockPages.Pages.Contains(u"Virus.html"), PageFileExists(u"Virus.html"));
    for (const auto& [code, page] : after.Http.ResultPages.Pages) {
        EXPECT_TRUE(PageFileExists(page)) << code;
        EXPECT_EQ(StoredMapping(code), page) << code;
    }
    EXPECT_EQ(learnt, after.Http.BlockPages.Pages.Entries());
}

INSTANTIATE_TEST_SUITE_P(EachMessage, LossyDelete,
                         ::testing::Values(kMessageDeleteBlockPage, kMessageStateRequest,
                                           kMessageFullState, kMessageSettings));

struct NamePair {
    const char* label;
    std::u16string first;
    std::u16string second;
    // True when both names must lead to the same file, as with names that differ only in case.
    bool oneFile;
};

class PageNamePairs : public BlockPagesWithTheEngine,
                      public ::testing::WithParamInterface<NamePair> {
  protected:
    // The user makes a new page on the WWW tab, saves it under the name and closes the sheet.
    void SaveNewPage(const std::u16string& name) {
        RunSheet(
            [](QndSettingsDialog& sheet) {
                ASSERT_TRUE(sheet.SelectPage(kWwwTab));
                sheet.ActivePage().Item<Button>(Http::kNewPage).Click();
                // Cancelling the sheet does not undo the new page, because the editor's save has
                // already reached the engine.
                sheet.PressCancel();
            },
            [](BlockPageEditDialog& editor) {
                editor.Item<Button>(kIdOk).Click();
                // An editor whose save did not go through stays open, and it must be closed for
                // the click that opened it to return.
                if (!editor.HasEnded()) {
                    editor.Item<Button>(kIdCancel).Click();
                }
            },
            [&name](SaveHtmlNameDialog& dialog) {
                dialog.Item<EditControl>(kHtmlNameEditId).TypeOver(name);
                dialog.Item<Button>(kIdOk).Click();
            });
    }

    size_t HtmlFilesInTheFolder() const {
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(module())) {
            // The extension is compared exactly, so a file ending in .HTML would not be counted.
            files += entry.is_regular_file() && entry.path().extension() == ".html";
        }
        return files;
    }
};

// Two pages the engine lists are always two files, and saving a second name asks to overwrite
// exactly when it would be the first page's file.
TEST_P(PageNamePairs, TwoListedPagesAreTwoFilesAndOneFileAsksFirst) {
    StartEngine();
    SaveNewPage(GetParam().first);
    // Forgets the boxes of the first save, so the count below covers the second one alone.
    ScriptedHost::Get().messageBoxTexts.clear();
    SaveNewPage(GetParam().second);

    const auto& boxes = ScriptedHost::Get().messageBoxTexts;
    EXPECT_EQ(std::ranges::count(boxes, u"The specified file already exists."),
              GetParam().oneFile ? 1 : 0);
    const PluginSettings after = EngineSettings();
    for (const std::u16string& page : after.Http.BlockPages.Pages.Entries()) {
        EXPECT_TRUE(PageFileExists(page)) << ToNativePath(page);
    }
    // Equal totals rule out two listed names sharing a file. Starting from the four pages of
    // SetUp, two separate names give 6 on both sides and a case variant gives 5.
    EXPECT_EQ(after.Http.BlockPages.Pages.Entries().size(), HtmlFilesInTheFolder());
}

// U+FFFD is what a lossy conversion puts in place of a lone surrogate, so the first three pairs
// would fall together into one file if names were converted that way.
INSTANTIATE_TEST_SUITE_P(
    LoneSurrogatesReplacementAndCase, PageNamePairs,
    ::testing::Values(NamePair{"LoneHighBesideReplacement", Units({u'a', 0xFFFD}) + u".html",
                               Units({u'a', 0xD800}) + u".html", false},
                      NamePair{"LoneLowBesideReplacement", Units({u'a', 0xFFFD}) + u".html",
                               Units({u'a', 0xDC00}) + u".html", false},
                      NamePair{"LoneHighBesideLoneLow", Units({u'a', 0xD800}) + u".html",
                               Units({u'a', 0xDC00}) + u".html", false},
                      NamePair{"PairBesideReplacement", Units({u'a', 0xD83D, 0xDE00}) + u".html",
                               Units({u'a', 0xFFFD}) + u".html", false},
                      NamePair{"CaseVariants", u"Page.html", u"page.HTML", true},
                      NamePair{"ReplacementInCaseVariants", Units({u'a', 0xFFFD}) + u".html",
                               Units({u'A', 0xFFFD}) + u".HTML", true}),
    [](const auto& info) { return std::string(info.param.label); });

struct EncodedPage {
    const char* label;
    std::string bytes;
};

class NotUtf8Page : public BlockPagesWithTheEngine,
                    public ::testing::WithParamInterface<EncodedPage> {
  protected:
    // Opens Enc.html with Edit; the editor does what it is given with the text it shows.
    void EditThePage(const std::function<void(BlockPageEditDialog&)>& onEditor) {
        RunSheet(
            [](QndSettingsDialog& sheet) {
                ASSERT_TRUE(sheet.SelectPage(kWwwTab));
                Dialog& www = sheet.ActivePage();
                www.Item<ComboBox>(Http::kPages).Choose(u"Enc.html");
                EXPECT_TRUE(www.Item<Button>(Http::kEditPage).Click());
                sheet.PressCancel();
            },
            onEditor);
    }
    std::string PageBytes() const { return ReadWholeFile((module() / "Enc.html").string()); }
};

// A page whose file is not UTF-8 opens only once the user agreed to its being stored as UTF-8;
// saved unchanged it stays byte for byte, saved changed it is the UTF-8 of what was saved.
TEST_P(NotUtf8Page, IsAskedAboutThenKeptByteForByteUnlessChanged) {
    // Written before the engine starts, so the page is already in the first list it sends.
    scratch.Write("module/Enc.html", GetParam().bytes);
    StartEngine();
    const std::u16string notUtf8 =
        u"This block page is not stored as UTF-8 text, so some of its characters may show wrongly.";
    int edits = 0;
    ScriptedHost::Get().messageBoxAnswer = 0;
    // With the answer 0 the page must not open, so the editor's function never runs.
    EditThePage([&edits](BlockPageEditDialog&) { ++edits; });
    EXPECT_EQ(edits, 0);

    ScriptedHost::Get().messageBoxAnswer = 6;
    std::u16string shown;
    EditThePage([&shown](BlockPageEditDialog& editor) {
        shown = editor.GetHtml();
        editor.Item<Button>(kIdOk).Click();
    });
    // The bytes are shown as ANSI text, even where, as in the Cesu8 case, a part of them would be
    // valid UTF-8.
    EXPECT_EQ(shown, AnsiToWide(GetParam().bytes));
    EXPECT_EQ(PageBytes(), GetParam().bytes);

    EditThePage([](BlockPageEditDialog& editor) {
        editor.Tabs().Editor().TypeOver(editor.GetHtml() + u"<p>\u00e9</p>");
        editor.Item<Button>(kIdOk).Click();
    });
    // A changed page is converted as a whole: the characters that were there before become UTF-8
    // along with the added text.
    EXPECT_EQ(PageBytes(), WideToUtf8(shown + u"<p>\u00e9</p>"));
    // One question for each opening: refused, agreed, agreed. The third still asks because the
    // unchanged save left the file in its old encoding.
    EXPECT_EQ(std::ranges::count(ScriptedHost::Get().messageBoxTexts, notUtf8), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, NotUtf8Page,
    ::testing::Values(EncodedPage{"Latin1", "<p>caf\xE9 na\xEFve \xA0\xFF</p>"},
                      EncodedPage{"Windows1252", "<p>\x93quoted\x94 \x80 \x85 \x9F</p>"},
                      EncodedPage{"Cesu8", "<p>\xED\xA0\xBD\xED\xB8\x80 \xC3\xA9</p>"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BlockPagesWithTheEngine, ANewPageTheEngineCouldNotSaveNeverEntersItsList) {
    StartEngine();
    // A folder already holding the name makes writing a file there fail, while the name itself
    // remains acceptable.
    fs::create_directory(module() / "Taken.html");
    int saves = 0;
    EXPECT_TRUE(RunSheet(
        [](QndSettingsDialog& sheet) {
            ASSERT_TRUE(sheet.SelectPage(kWwwTab));
            Dialog& www = sheet.ActivePage();
            EXPECT_TRUE(www.Item<Button>(Http::kNewPage).Click());
            // Still the four pages of SetUp; the failed one was not added to the box.
            EXPECT_EQ(www.Item<ComboBox>(Http::kPages).Count(), 4);
            EXPECT_TRUE(sheet.PressOK());
        },
        [&saves](BlockPageEditDialog& editor) {
            editor.Tabs().Editor().TypeOver(u"<p>kept</p>");
            editor.Item<Button>(kIdOk).Click();
            ++saves;
            // After a failed save the editor stays open with the typed text, so the user loses
            // nothing.
            EXPECT_FALSE(editor.HasEnded());
            EXPECT_EQ(editor.GetHtml(), u"<p>kept</p>");
            editor.Item<Button>(kIdCancel).Click();
        },
        [](SaveHtmlNameDialog& name) {
            name.Item<EditControl>(kHtmlNameEditId).TypeOver(u"Taken.html");
            name.Item<Button>(kIdOk).Click();
        }));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ScriptedHost::Get().messageBoxTexts,
              std::vector<std::u16string>{u"The block page could not be saved on the server."});
    EXPECT_FALSE(EngineSettings().Http.BlockPages.Pages.Contains(u"Taken.html"));
}

TEST_F(BlockPagesWithTheEngine, APageWithAZeroUnitInsideSavesAndReloadsByteForByte) {
    StartEngine();
    const std::string bytes("<p>a\0b</p>", 10);
    std::vector<std::u16string> shown;
    const auto editAndSave = [&shown](QndSettingsDialog& sheet) {
        ASSERT_TRUE(sheet.SelectPage(kWwwTab));
        Dialog& www = sheet.ActivePage();
        www.Item<ComboBox>(Http::kPages).Choose(u"Nul.html");
        EXPECT_TRUE(www.Item<Button>(Http::kEditPage).Click());
        sheet.PressCancel();
    };
    // Collects the text of both openings, so the second entry shows what came back after the first
    // save.
    const auto saveUnchanged = [&shown](BlockPageEditDialog& editor) {
        shown.push_back(editor.GetHtml());
        editor.Item<Button>(kIdOk).Click();
    };
    RunSheet(editAndSave, saveUnchanged);
    EXPECT_EQ(ReadWholeFile((module() / "Nul.html").string()), bytes);
    RunSheet(editAndSave, saveUnchanged);
    EXPECT_EQ(ReadWholeFile((module() / "Nul.html").string()), bytes);
    // Compared with an explicit length of 10 units, so text cut at the zero would not pass as
    // equal.
    EXPECT_EQ(shown, std::vector<std::u16string>(2, std::u16string(u"<p>a\0b</p>", 10)));
}

TEST_F(BlockPagesWithTheEngine, EveryNameGetsTheSameVerdictInTheConsoleAndTheEngine) {
    StartEngine();
    // The long names probe how length is counted: 123 and 124 letters plus .html make 128 and 129
    // units, while 123 euro signs also make 128 units but 374 bytes in UTF-8.
    const std::u16string names[] = {
        u"Fresh.html",
        u"virus.HTML",
        u"a\u0001b.html",
        u"a\u0085b.html",
        u"a\uFFFEb.html",
        Units({u'a', 0xD800, u'b'}) + u".html",
        Units({u'a', 0xDC00, u'b'}) + u".html",
        u"a\U0001F600b.html",
        u"..\\QndEng.html",
        u"sub/page.html",
        u"C:page.html",
        u"page.html.",
        u"page.html ",
        u".html",
        std::u16string(123, u'a') + u".html",
        std::u16string(124, u'a') + u".html",
        std::u16string(123, u'\u20AC') + u".html",
    };
    for (const std::u16string& name : names) {
        const std::string label = ToNativePath(name);
        NamingEditor editor;
        editor.name = name;
        // A fresh, empty list for each name, so no earlier page affects the console's verdict.
        BlockPageList pages;
        const bool console = CreateBlockPage(model, editor, pages).has_value();
        // Saves the same name again straight through the model, without the console's creation
        // step, to get the second verdict.
        const bool engine = model.SaveBlockPage(name, u"<p>page</p>");
        EXPECT_EQ(console, engine) << label;
        EXPECT_EQ(engine, IsBlockPageName(name)) << label;
        const PluginSettings after = EngineSettings();
        EXPECT_EQ(after.Http.BlockPages.Pages.Contains(name), engine) << label;
    }
    // The name virus.HTML was written into the existing Virus.html rather than into a second file.
    EXPECT_EQ(ReadWholeFile((module() / "Virus.html").string()), "<p>page</p>");
    EXPECT_FALSE(fs::exists(scratch.Path() / "QndEng.html"));
}

TEST_F(BlockPagesWithTheEngine, ABigFileSizeOfZeroIsRefusedOnThePageAndFromTheStore) {
    // Put in the store before the engine starts, so the zero is there when it reads its settings.
    store.PutDword(kScan, u"SkipBigFiles", 1);
    store.PutDword(kScan, u"BigFileSizeMB", 0);
    StartEngine();
    EXPECT_EQ(EngineSettings().Options.BigFileSizeMB, ScanOptions::kLeastBigFileSizeMB);

    EXPECT_TRUE(RunSheet([](QndSettingsDialog& sheet) {
        PropertyGrid& grid = sheet.ActivePage().Item<PropertyGrid>(kResultGridId);
        // The grid refuses the zero, and OK then still succeeds.
        EXPECT_FALSE(grid.EnterValue(u"Big file size (MB)", u"0"));
        EXPECT_TRUE(sheet.PressOK());
    }));
    EXPECT_EQ(
        ScriptedHost::Get().messageBoxTexts,
        std::vector<std::u16string>{u"The big file size must be a whole number of at least 1 MB."});

    PluginSettings zero = EngineSettings();
    // The third way in: a settings message sent without the sheet, where only the engine can
    // correct the value.
    zero.Options.BigFileSizeMB = 0;
    GiveEngine(zero);
    EXPECT_EQ(EngineSettings().Options.BigFileSizeMB, ScanOptions::kLeastBigFileSizeMB);
}

TEST_F(BlockPagesWithTheEngine, EditingABadNameFromTheEngineListReadsNothing) {
    StartEngine();
    // The engine lists only the pages its folder holds, so the name comes as if from an engine
    // that listed it.
    PluginSettings listed = EngineSettings();
    listed.Http.BlockPages.Pages.Insert(u"..\\QndEng.so");
    MessageStream state = FullStateMessage(1, listed);
    // Given to the model directly on this thread rather than over the link, so the engine's own
    // list stays as it was.
    model.HandleEngineMessage(kConsoleLink, state);
    EXPECT_FALSE(RunSheet([](QndSettingsDialog& sheet) {
        ASSERT_TRUE(sheet.SelectPage(kWwwTab));
        Dialog& www = sheet.ActivePage();
        www.Item<ComboBox>(Http::kPages).Choose(u"..\\QndEng.so");
        www.Item<Button>(Http::kEditPage).Click();
        sheet.PressCancel();
    }));
    // Failed opens are recorded too, so this shows the name was turned down before any file was
    // asked for.
    EXPECT_TRUE(ServerFiles::Get().opened.empty());
}

}  // namespace
}  // namespace qnd::test
