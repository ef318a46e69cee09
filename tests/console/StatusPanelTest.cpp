/*
 * Drives the status panel through window messages, a virtual clock and engine messages, then
 * checks the picture it paints, the codes it sends and its changes to the console tree. State goes
 * in either directly under the model's lock or through HandleEngineMessage, and comes back out as
 * SVG text from a paint sent by hand. An engine event takes two steps: the model handles it at
 * once, and the panel sees the posted copy only when posted messages are dispatched. Several tests
 * use that gap to let a newer message overtake an older copy.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "console/ConsolePanel.h"
#include "console/ConsoleStateModel.h"
#include "console/PanelNotificationRecords.h"
#include "console/StatusPanelPage.h"
#include "console/StatusPanelWnd.h"
#include "framework/host/ConsoleConnections.h"
#include "framework/host/HostCommunications.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/VirtualClock.h"
#include "platform/TextConversion.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowSend.h"
#include "platform/ui/WindowTimers.h"
#include "tests/console/ConsoleTreeFake.h"
#include "tests/console/EngineMessages.h"

namespace qnd::test {
namespace {

constexpr int32_t kRectangle[4] = {0, 0, 900, 700};

// Binding, connection and tree are set up before the panel is built. TearDown runs before the
// members are destroyed, so the panel is released while the model it was built with still exists.
class StatusPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HostCommunications::Bind(OfferedInterfaceRecord::For(communications).Data());
        // Connection 9 is the one the tests name when they hand engine messages to the model.
        AddConsoleConnection(9);
        // TASKLIST must be there because the panel's own task is expected directly below it.
        BindConsoleTree({u"TASKLIST", u"HELP"});
        auto owned = std::make_unique<StatusPanelWnd>(model);
        // The raw pointer is taken before the move, which leaves owned empty. It does not own the
        // panel and must not be used after ReleasePanel.
        panel = owned.get();
        KeepPanel(std::move(owned));
    }
    void TearDown() override { ReleasePanel(); }

    // A failed ASSERT ends this helper only; the calling test carries on.
    void Create() { ASSERT_TRUE(panel->Create(0, kRectangle)); }

    // Changes the model's own state in place. The write lock is let go when this returns, so a
    // following Paint runs without it.
    void SetState(const std::function<void(ConsoleState&)>& change) {
        const WriteLockGuard lock(model.Lock());
        change(model.State());
    }

    // The codes of the messages sent to the engine.
    std::vector<uint16_t> SentCodes() const {
        std::vector<uint16_t> codes;
        for (const auto& send : communications.Sends()) {
            // The code is big-endian in bytes 8 and 9: 0x00 0x03 gives 3. Each send must therefore
            // be at least ten bytes long.
            codes.push_back(static_cast<uint16_t>(send.bytes[8] << 8 | send.bytes[9]));
        }
        return codes;
    }

    std::string Paint() {
        // The paint is sent, not posted, so the picture read next already reflects it. Tests call
        // this again after each change of state.
        SendWindowMessage(panel->Window::Handle(), WM_PAINT, 0, 0);
        return panel->Picture();
    }

    void Notify(uint32_t kind) {
        PanelNotificationRecord record{};
        record.owner = panel;
        record.kind = kind;
        // The message carries the address of a local record, which is valid only until this
        // function returns, so it has to be sent and cannot be posted.
        SendWindowMessage(panel->Window::Handle(), kHostNotificationWindowMessage, 0,
                          reinterpret_cast<intptr_t>(&record));
    }

    VirtualClock clock;
    HostCommunicationsFake communications;
    ConsoleStateModel model;
    StatusPanelWnd* panel = nullptr;
};

// The numbers give distinct results on the page. Counts 10 and 5 are 66.67 and 33.33 percent of
// the 15 threats, but 10.00 and 5.00 percent of the 100 HTTP scans.
void KnownState(ConsoleState& state) {
    state.Configuration.EngineVersion = u"8.1.0.1";
    state.Database.SignatureCount = 4321;
    state.Database.BasesDate = SystemTime{2024, 5, 0, 6, 7, 8, 9, 0};
    state.Activity.Counters[static_cast<size_t>(ScanCounter::HttpScans)] = 100;
    state.Activity.Counters[static_cast<size_t>(ScanCounter::SmtpScans)] = 42;
    state.Activity.ThreatsByType.Protocols[0].Counts = {{1, 10}, {2, 5}};
    state.Activity.StatusText = u"Ready";
    // A running update together with a progress value other than 0 makes the bar appear; the
    // percent is the text shown with it.
    state.Activity.UpdateRunning = true;
    state.Activity.UpdateProgressValue = 7;
    state.Activity.UpdatePercent = 40;
    state.Rights = {1, 1, 1};
}

TEST_F(StatusPanelTest, CreatedWindowHasItsTemplatesAndItsTimer) {
    Create();
    // The timer already runs after Create, before the panel has been told that it is shown.
    EXPECT_EQ(panel->TimerId(), kPanelTimer);
    EXPECT_TRUE(panel->ParseError().empty());
}

TEST_F(StatusPanelTest, PaintedPageShowsTheStateAndIsWrittenForAPerson) {
    Create();
    SetState(KnownState);
    const std::string svg = Paint();
    EXPECT_EQ(panel->ParseError(), "");
    // The enclosing > and < make each entry match a whole text: >40%< would not be found in 140%.
    for (const char* text : {">Threats/Issues<",
                             ">Information<",
                             ">HTTP<",
                             ">SMTP<",
                             ">POP3<",
                             ">Total scanned: 100<",
                             ">Total scanned: 42<",
                             ">Viruses<",
                             ">Trojans<",
                             ">Engine version<",
                             ">8.1.0.1<",
                             ">Database Signatures<",
                             ">4321<",
                             ">Last server message<",
                             ">Ready<",
                             ">40%<",
                             ">66.67<",
                             ">33.33<",
                             ">10.00<",
                             ">5.00<"}) {
        EXPECT_NE(svg.find(text), svg.npos) << text;
    }
    // The tasks live in the console's task list, not on the page.
    EXPECT_EQ(svg.find(">Settings<"), svg.npos);
    EXPECT_EQ(svg.find(">Update<"), svg.npos);
    // The picture is left in the working directory for viewing and replaced on each run. A failure
    // to write it does not fail the test.
    std::ofstream("StatusPanel.svg") << svg;
}

TEST_F(StatusPanelTest, ProtocolItemScalesBarsToTheLargestCount) {
    // Loads its own templates and builds one item directly, so no window or model state takes
    // part.
    StatusPanelTemplates templates;
    ASSERT_TRUE(templates.Load());
    // The largest count, 10, gets the full bar of 180.00 and 5 gets half of it, 90.00. The
    // percentages are worked out separately, from the sum 15 and from the 100 scans.
    const std::u16string item = BuildProtocolItem(templates, u"HTTP", {{1, 10}, {2, 5}}, 100);
    for (const char16_t* part : {u"Width='180.00'", u"Width='90.00'", u"Text='66.67'",
                                 u"Text='33.33'", u"Text='10.00'", u"Text='5.00'"}) {
        EXPECT_NE(item.find(part), item.npos) << WideToUtf8(part);
    }
    // With no counts there is no largest one to scale by: the item holds a blank text and no bar,
    // but still shows its total.
    const std::u16string empty = BuildProtocolItem(templates, u"SMTP", {}, 7);
    EXPECT_NE(empty.find(u"<TextBlock Text='' />"), empty.npos);
    EXPECT_EQ(empty.find(u"<Border HorizontalAlignment"), empty.npos);
    EXPECT_NE(empty.find(u"Total scanned: 7"), empty.npos);
}

TEST_F(StatusPanelTest, ProgressBarOnlyWhileAnUpdateMakesProgress) {
    Create();
    SetState(KnownState);
    // Paints anew on each call, so every check sees the state as just changed.
    const auto hasBar = [this] { return Paint().find(">40%<") != std::string::npos; };
    EXPECT_TRUE(hasBar());
    SetState([](ConsoleState& state) { state.Activity.UpdateProgressValue = 0; });
    EXPECT_FALSE(hasBar());
    // Progress is set above 0 again so that only the cleared running flag can hide the bar. The
    // percent stays 40 throughout.
    SetState([](ConsoleState& state) {
        state.Activity.UpdateProgressValue = 3;
        state.Activity.UpdateRunning = false;
    });
    EXPECT_FALSE(hasBar());
}

TEST_F(StatusPanelTest, EngineTextsAreShownAsTextNeverAsMarkup) {
    Create();
    SetState([](ConsoleState& state) {
        // Put in raw, the quote would end the attribute and the rest would become a second
        // element. Escaped, it stays one text.
        state.Activity.StatusText = u"x' FontSize='90'/><TextBlock Text='injected";
        // Looks like a template placeholder. It must come out literally, which fails if filled-in
        // values are searched for placeholders again.
        state.Configuration.EngineVersion = u"${STATUS} & <b>";
    });
    const std::string svg = Paint();
    EXPECT_EQ(panel->ParseError(), "");
    EXPECT_NE(svg.find("&gt;&lt;TextBlock Text=&apos;injected<"), svg.npos) << svg;
    EXPECT_NE(svg.find(">${STATUS} &amp; &lt;b&gt;<"), svg.npos);
    EXPECT_EQ(svg.find("font-size=\"90\""), svg.npos);
}

// Every character of the text is one that XML 1.0 allows.
bool OnlyXmlCharacters(const std::string& utf8) {
    for (const char32_t c : Utf8ToWide(utf8)) {
        // Below 0x20 only tab, line feed and carriage return pass. Surrogates are not looked at.
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
    }
    return true;
}

TEST_F(StatusPanelTest, EngineTextsWithAnyControlCharacterGiveAValidPicture) {
    Create();
    std::u16string hostile = u"start";
    // Starts at 0, so the text also holds a null character in its middle. Appending single
    // characters keeps it, where a C string would end there.
    for (char16_t c = 0; c < 0x20; ++c) {
        hostile += c;
    }
    hostile += u"\uFFFE\uFFFF end";
    SetState([&hostile](ConsoleState& state) {
        // Must come first, since it sets both texts that are replaced below.
        KnownState(state);
        state.Activity.StatusText = hostile;
        state.Configuration.EngineVersion = hostile;
    });
    const std::string svg = Paint();
    EXPECT_EQ(panel->ParseError(), "");
    // Checks the whole string, whereas load_string below reads only up to the first null
    // character.
    EXPECT_TRUE(OnlyXmlCharacters(svg));
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_string(svg.c_str());
    ASSERT_TRUE(parsed) << parsed.description();
    // Two matches, the status and the engine version: neither text may be cut off before its start
    // or dropped.
    EXPECT_EQ(document.select_nodes("//text[starts-with(., 'start')]").size(), 2u);
    std::ofstream("StatusPanelControlTexts.svg") << svg;
}

TEST_F(StatusPanelTest, TallPanelInAShortWindowShowsTheVerticalBar) {
    // Only 300 high, so the page does not fit. Create on the fixture would use the taller
    // rectangle.
    const int32_t shortWindow[4] = {0, 0, 900, 300};
    ASSERT_TRUE(panel->Create(0, shortWindow));
    SetState(KnownState);
    const std::string svg = Paint();
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(svg.c_str()));
    // Looks only at direct children of the svg element, so the bar must not be nested in another
    // group.
    const pugi::xml_node bar =
        document.child("svg").find_child_by_attribute("g", "class", "vertical-scroll-bar");
    ASSERT_NE(bar, pugi::xml_node());
    // The bar starts at 883 in a window 900 wide, which leaves 17 for it at the right edge.
    EXPECT_STREQ(bar.first_child().attribute("x").value(), "883");
    EXPECT_GT(panel->TotalSize().y, 300);
    // The wheel moves the page under the window.
    SendWindowMessage(panel->Window::Handle(), WM_MOUSEWHEEL, static_cast<uintptr_t>(0xFF88) << 16,
                      0);
    // The high word 0xFF88 is -120 as a signed value, one wheel notch towards the user, so the
    // offset grows from 0.
    EXPECT_GT(panel->GetScrollOffset().y, 0);
    std::ofstream("StatusPanelScrolled.svg") << panel->Picture();
}

TEST_F(StatusPanelTest, StatisticsAreRequestedOnEveryTenthTick) {
    Create();
    for (int tick = 1; tick <= 9; ++tick) {
        // Messages are pumped after each single period, so that the ticks are handled one by one.
        clock.Advance(kPanelTimerMilliseconds);
        PumpWindowMessages();
    }
    EXPECT_TRUE(SentCodes().empty());
    clock.Advance(kPanelTimerMilliseconds);
    EXPECT_EQ(PumpWindowMessages(), 1u);
    // Code 3 is the statistics request, and the tenth tick sends it just once.
    EXPECT_EQ(SentCodes(), (std::vector<uint16_t>{3}));
}

TEST_F(StatusPanelTest, ShownAddsTheTasksTheRightsAllowOnceAndHiddenRemovesThem) {
    Create();
    // The middle right is withheld, which leaves out the settings task: two tasks are added, not
    // three.
    SetState([](ConsoleState& state) { state.Rights = {1, 0, 1}; });
    Notify(kPanelShown);
    // The second notification adds no task, but it does ask for statistics again, hence two codes
    // of 3 below.
    Notify(kPanelShown);
    const ConsoleTree& tree = ConsoleTree::Current();
    ASSERT_EQ(tree.added.size(), 2u);
    EXPECT_EQ(tree.added[0].key, u"QuendalAV");
    EXPECT_EQ(tree.added[0].parent, tree.nodes.at(u"TASKLIST"));
    EXPECT_EQ(tree.added[1].key, u"Update");
    EXPECT_EQ(tree.added[1].parent, tree.added[0].handle);
    EXPECT_EQ(SentCodes(), (std::vector<uint16_t>{3, 3}));

    Notify(kPanelHidden);
    // All three keys are removed, even the settings task that was not added, and the children go
    // before their parent.
    EXPECT_EQ(tree.removed, (std::vector<std::u16string>{u"{QuendalAVSettings}",
                                                         u"{QuendalAVUpdate}", u"{QuendalAV}"}));
    EXPECT_EQ(panel->TimerId(), 0u);
    // Twenty periods would bring two requests if the timer were still running.
    clock.Advance(20 * kPanelTimerMilliseconds);
    EXPECT_EQ(PumpWindowMessages(), 0u);
    // Shown again, it adds them again and restarts its timer.
    Notify(kPanelShown);
    // The list records additions and is not shortened by removals: two from before plus two now.
    EXPECT_EQ(tree.added.size(), 4u);
    EXPECT_EQ(panel->TimerId(), kPanelTimer);
}

TEST_F(StatusPanelTest, ChoosingTheUpdateTaskShowsUpdatingAndAsksForTheUpdate) {
    Create();
    SetState(KnownState);
    EXPECT_EQ(Paint().find(">Updating...<"), std::string::npos);
    TaskNotificationRecord record{};
    record.owner = panel;
    record.kind = kTaskChosen;
    record.chosenTask = u"{QuendalAVUpdate}";
    // The record's function pointer is called directly, the way the console would reach the panel.
    EXPECT_EQ(panel->TaskRecord().notification(&record), 0u);
    EXPECT_EQ(SentCodes(), (std::vector<uint16_t>{2}));
    // Checked before painting, because Paint sends its message regardless and would hide a missing
    // invalidation.
    EXPECT_TRUE(panel->IsInvalidated());
    EXPECT_NE(Paint().find(">Updating...<"), std::string::npos);
}

TEST_F(StatusPanelTest, ChosenTaskFromTheConsoleRunsThroughTheTaskRecord) {
    Create();
    TaskNotificationRecord record{};
    record.owner = panel;
    record.kind = kTaskChosen;
    // Written in lower case here, yet it must still find the update task.
    record.chosenTask = u"{quendalavupdate}";
    EXPECT_EQ(panel->TaskRecord().notification(&record), 0u);
    EXPECT_EQ(SentCodes(), (std::vector<uint16_t>{2}));
    // Without an owner the call still returns 0 but sends nothing, so the count stays at the one
    // code from before.
    record.owner = nullptr;
    EXPECT_EQ(panel->TaskRecord().notification(&record), 0u);
    EXPECT_EQ(SentCodes().size(), 1u);
}

TEST_F(StatusPanelTest, FailedBlockPageSaveIsReportedAndASuccessfulOneIsSilent) {
    Create();
    const WindowHandle window = panel->Window::Handle();
    PostWindowMessage(window, kEngineReportWindowMessage, 201, 1);
    // A last argument of 1 reports failure and 0 success. Both are dispatched together, so exactly
    // one box proves the second stayed silent.
    PostWindowMessage(window, kEngineReportWindowMessage, 201, 0);
    DispatchPostedMessages();
    const auto& boxes = ConsoleTree::Current().messageBoxes;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0][2], u"There was an error saving your page.");
    EXPECT_EQ(boxes[0][4], u"Error");
}

TEST_F(StatusPanelTest, UpdateEventCopyUpdatesTheStatisticsAndIsFreed) {
    Create();
    MessageStream event = Message(101);
    event.WriteUInt32(5);
    WriteStatisticsBlock(event, u"Downloading", 2025);
    event.WriteUInt32(0);
    // The model only queues the copy for the panel here; the statistics are read after the
    // dispatch that applies it.
    model.HandleEngineMessage(9, event);
    DispatchPostedMessages();
    const ConsoleState state = model.Snapshot();
    EXPECT_EQ(state.Activity.StatusText, u"Downloading");
    EXPECT_EQ(state.Activity.UpdatePercent, 0);
    EXPECT_EQ(state.Activity.UpdateProgressValue, 0);
    EXPECT_TRUE(panel->IsInvalidated());
}

TEST_F(StatusPanelTest, AnUpdateEventAppliedAfterANewerStatusLeavesThatStatus) {
    Create();
    MessageStream event = UpdateEventWithStatus(u"Downloading file: daily.bases");
    model.HandleEngineMessage(9, event);
    MessageStream finished = UpdateFinishedWithText(u"No update required");
    // Both messages are handled before any dispatch, so the older event's copy is applied last and
    // must still lose to this text.
    model.HandleEngineMessage(9, finished);
    DispatchPostedMessages();  // the event's copy reaches the panel only now
    EXPECT_EQ(model.Snapshot().Activity.StatusText, u"No update required");
    EXPECT_NE(Paint().find(">No update required<"), std::string::npos);
    // A later event is newer than the finished message and shows.
    MessageStream later = UpdateEventWithStatus(u"Downloading file: main.bases");
    model.HandleEngineMessage(9, later);
    DispatchPostedMessages();
    EXPECT_EQ(model.Snapshot().Activity.StatusText, u"Downloading file: main.bases");
}

// Lays out an update event in the order type, statistics block, value.
MessageStream UpdateEventOfType(uint32_t type, uint32_t value) {
    MessageStream stream = Message(101);
    stream.WriteUInt32(type);
    WriteStatisticsBlock(stream, u"Updating", 2025);  // a running update with its progress
    stream.WriteUInt32(value);
    return stream;
}

// The last messages of an update, the window thread taking the posted copies after any of
// them: whatever the order, the panel ends with the final text and no progress bar.
TEST_F(StatusPanelTest, EveryPumpOrderAfterAnUpdateEndsWithoutAStaleBar) {
    Create();
    // Builds new streams for each order, so none has already been read by an earlier round.
    const auto messages = [] {
        return std::vector<MessageStream>{UpdateEventOfType(0, 40), UpdateEventOfType(1, 7),
                                          UpdateEventOfType(4, 0),
                                          UpdateFinishedWithText(u"No update required")};
    };
    // The bar is recognised by its colour, since its percentage can differ between messages.
    constexpr char kProgressBar[] = "#A4DB64";
    // Four messages give 2^4 = 16 orders, with one bit for each. Order 5, binary 0101, dispatches
    // after the first and third messages.
    for (unsigned order = 0; order < 16; ++order) {
        MessageStream running = StatisticsMessage();
        model.HandleEngineMessage(9, running);
        DispatchPostedMessages();
        // The bar must be visible at the start of each round, or its absence at the end would
        // prove nothing.
        ASSERT_NE(Paint().find(kProgressBar), std::string::npos) << order;
        std::vector<MessageStream> last = messages();
        for (size_t at = 0; at < last.size(); ++at) {
            model.HandleEngineMessage(9, last[at]);
            if ((order >> at & 1u) != 0) {
                DispatchPostedMessages();
            }
        }
        // Takes the copies still waiting. In order 0 none has been dispatched until here.
        DispatchPostedMessages();
        const std::string page = Paint();
        EXPECT_NE(page.find(">No update required<"), std::string::npos) << order;
        EXPECT_EQ(page.find(kProgressBar), std::string::npos) << order;
    }
}

TEST_F(StatusPanelTest, MalformedUpdateEventCopyChangesNothing) {
    Create();
    // The event ends after its type, with no statistics block or value. Ownership goes with the
    // posted pointer, so the test does not delete it.
    auto* copy = new UpdateEventCopy{Message(101), 1};
    copy->message.WriteUInt32(5);
    PostWindowMessage(panel->Window::Handle(), kEngineReportWindowMessage, 101,
                      reinterpret_cast<intptr_t>(copy));
    DispatchPostedMessages();  // the sanitizer build sees a leak when the copy is not freed
    // Compares the whole activity with a default one, so even a partly applied event would show.
    EXPECT_EQ(model.Snapshot().Activity, ScanActivity{});
}

}  // namespace
}  // namespace qnd::test
