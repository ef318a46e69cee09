#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "console/ConsolePanel.h"
#include "console/ConsoleStateModel.h"
#include "console/PanelNotificationRecords.h"
#include "console/StatusPanelPage.h"
#include "console/StatusPanelWnd.h"
#include "framework/host/ConsoleConnections.h"
#include "framework/host/HostCommunications.h"
#include "framework/util/TextConversion.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/VirtualClock.h"
#include "platform/WindowMessages.h"
#include "platform/WindowSend.h"
#include "platform/WindowTimers.h"
#include "tests/console/ConsoleTreeFake.h"
#include "tests/console/EngineMessages.h"

namespace qnd::test {
namespace {

constexpr int32_t kRectangle[4] = {0, 0, 900, 700};

class StatusPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HostCommunications::Bind(OfferedInterfaceRecord::For(communications).Data());
        AddConsoleConnection(9);
        BindConsoleTree({u"TASKLIST", u"HELP"});
        auto owned = std::make_unique<StatusPanelWnd>(model);
        panel = owned.get();
        KeepPanel(std::move(owned));
    }
    void TearDown() override { ReleasePanel(); }

    void Create() { ASSERT_TRUE(panel->Create(0, kRectangle)); }

    void SetState(const std::function<void(ConsoleState&)>& change) {
        const WriteLockGuard lock(model.Lock());
        change(model.State());
    }

    // The codes of the messages sent to the engine.
    std::vector<uint16_t> SentCodes() const {
        std::vector<uint16_t> codes;
        for (const auto& send : communications.Sends()) {
            codes.push_back(static_cast<uint16_t>(send.bytes[8] << 8 | send.bytes[9]));
        }
        return codes;
    }

    std::string Paint() {
        SendWindowMessage(panel->Window::Handle(), WM_PAINT, 0, 0);
        return panel->Picture();
    }

    void Notify(uint32_t kind) {
        PanelNotificationRecord record{};
        record.owner = panel;
        record.kind = kind;
        SendWindowMessage(panel->Window::Handle(), kHostNotificationWindowMessage, 0,
                          reinterpret_cast<intptr_t>(&record));
    }

    VirtualClock clock;
    HostCommunicationsFake communications;
    ConsoleStateModel model;
    StatusPanelWnd* panel = nullptr;
};

void KnownState(ConsoleState& state) {
    state.Configuration.EngineVersion = u"8.1.0.1";
    state.Database.SignatureCount = 4321;
    state.Database.BasesDate = SystemTime{2024, 5, 0, 6, 7, 8, 9, 0};
    state.Activity.Counters[static_cast<size_t>(ScanCounter::HttpScans)] = 100;
    state.Activity.Counters[static_cast<size_t>(ScanCounter::SmtpScans)] = 42;
    state.Activity.ThreatsByType.Protocols[0].Counts = {{1, 10}, {2, 5}};
    state.Activity.StatusText = u"Ready";
    state.Activity.UpdateRunning = true;
    state.Activity.UpdateProgressValue = 7;
    state.Activity.UpdatePercent = 40;
    state.Rights = {1, 1, 1};
}

TEST_F(StatusPanelTest, CreatedWindowHasItsTemplatesAndItsTimer) {
    Create();
    EXPECT_EQ(panel->TimerId(), kPanelTimer);
    EXPECT_TRUE(panel->ParseError().empty());
}

TEST_F(StatusPanelTest, PaintedPageShowsTheStateAndIsWrittenForAPerson) {
    Create();
    SetState(KnownState);
    const std::string svg = Paint();
    EXPECT_EQ(panel->ParseError(), "");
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
                             ">5.00<",
                             ">Settings<",
                             ">Update<"}) {
        EXPECT_NE(svg.find(text), svg.npos) << text;
    }
    std::ofstream("StatusPanel.svg") << svg;
}

TEST_F(StatusPanelTest, ProtocolItemScalesBarsToTheLargestCount) {
    StatusPanelTemplates templates;
    ASSERT_TRUE(templates.Load());
    const std::u16string item = BuildProtocolItem(templates, u"HTTP", {{1, 10}, {2, 5}}, 100);
    for (const char16_t* part : {u"Width='180.00'", u"Width='90.00'", u"Text='66.67'",
                                 u"Text='33.33'", u"Text='10.00'", u"Text='5.00'"}) {
        EXPECT_NE(item.find(part), item.npos) << WideToUtf8(part);
    }
    const std::u16string empty = BuildProtocolItem(templates, u"SMTP", {}, 7);
    EXPECT_NE(empty.find(u"<TextBlock Text='' />"), empty.npos);
    EXPECT_EQ(empty.find(u"<Border HorizontalAlignment"), empty.npos);
    EXPECT_NE(empty.find(u"Total scanned: 7"), empty.npos);
}

TEST_F(StatusPanelTest, ProgressBarOnlyWhileAnUpdateMakesProgress) {
    Create();
    SetState(KnownState);
    const auto hasBar = [this] { return Paint().find(">40%<") != std::string::npos; };
    EXPECT_TRUE(hasBar());
    SetState([](ConsoleState& state) { state.Activity.UpdateProgressValue = 0; });
    EXPECT_FALSE(hasBar());
    SetState([](ConsoleState& state) {
        state.Activity.UpdateProgressValue = 3;
        state.Activity.UpdateRunning = false;
    });
    EXPECT_FALSE(hasBar());
}

TEST_F(StatusPanelTest, EngineTextsAreShownAsTextNeverAsMarkup) {
    Create();
    SetState([](ConsoleState& state) {
        state.Activity.StatusText = u"x' FontSize='90'/><TextBlock Text='injected";
        state.Configuration.EngineVersion = u"${STATUS} & <b>";
    });
    const std::string svg = Paint();
    EXPECT_EQ(panel->ParseError(), "");
    EXPECT_NE(svg.find("&gt;&lt;TextBlock Text=&apos;injected<"), svg.npos) << svg;
    EXPECT_NE(svg.find(">${STATUS} &amp; &lt;b&gt;<"), svg.npos);
    EXPECT_EQ(svg.find("font-size=\"90\""), svg.npos);
}

TEST_F(StatusPanelTest, StatisticsAreRequestedOnEveryTenthTick) {
    Create();
    for (int tick = 1; tick <= 9; ++tick) {
        clock.Advance(kPanelTimerMilliseconds);
        PumpWindowMessages();
    }
    EXPECT_TRUE(SentCodes().empty());
    clock.Advance(kPanelTimerMilliseconds);
    EXPECT_EQ(PumpWindowMessages(), 1u);
    EXPECT_EQ(SentCodes(), (std::vector<uint16_t>{3}));
}

TEST_F(StatusPanelTest, ShownAddsTheTasksTheRightsAllowOnceAndHiddenRemovesThem) {
    Create();
    SetState([](ConsoleState& state) { state.Rights = {1, 0, 1}; });
    Notify(kPanelShown);
    Notify(kPanelShown);
    const ConsoleTree& tree = ConsoleTree::Current();
    ASSERT_EQ(tree.added.size(), 2u);
    EXPECT_EQ(tree.added[0].key, u"QuendalAV");
    EXPECT_EQ(tree.added[0].parent, tree.nodes.at(u"TASKLIST"));
    EXPECT_EQ(tree.added[1].key, u"Update");
    EXPECT_EQ(tree.added[1].parent, tree.added[0].handle);
    EXPECT_EQ(SentCodes(), (std::vector<uint16_t>{3, 3}));

    Notify(kPanelHidden);
    EXPECT_EQ(tree.removed, (std::vector<std::u16string>{u"{QuendalAVSettings}",
                                                         u"{QuendalAVUpdate}", u"{QuendalAV}"}));
    EXPECT_EQ(panel->TimerId(), 0u);
    clock.Advance(20 * kPanelTimerMilliseconds);
    EXPECT_EQ(PumpWindowMessages(), 0u);
    // Shown again, it adds them again and restarts its timer.
    Notify(kPanelShown);
    EXPECT_EQ(tree.added.size(), 4u);
    EXPECT_EQ(panel->TimerId(), kPanelTimer);
}

TEST_F(StatusPanelTest, ClickingTheUpdateLinkShowsUpdatingAndAsksForTheUpdate) {
    Create();
    SetState(KnownState);
    const std::string before = Paint();
    // Find the link's place in the laid-out page through the picture's text position.
    const size_t at = before.find(">Update</text>");
    ASSERT_NE(at, before.npos);
    const size_t x = before.rfind("<text x=\"", at);
    const double linkX = std::stod(before.substr(x + 9));
    const size_t y = before.find("y=\"", x);
    const double linkY = std::stod(before.substr(y + 3));
    const intptr_t point =
        MakePointParameter(static_cast<int>(linkX) + 2, static_cast<int>(linkY) - 4);
    const WindowHandle window = panel->Window::Handle();
    SendWindowMessage(window, WM_LBUTTONDOWN, 0, point);
    SendWindowMessage(window, WM_LBUTTONUP, 0, point);
    EXPECT_EQ(SentCodes(), (std::vector<uint16_t>{2}));
    EXPECT_TRUE(panel->IsInvalidated());
    EXPECT_NE(Paint().find(">Updating...<"), std::string::npos);
}

TEST_F(StatusPanelTest, ChosenTaskFromTheConsoleRunsThroughTheTaskRecord) {
    Create();
    TaskNotificationRecord record{};
    record.owner = panel;
    record.kind = kTaskChosen;
    record.chosenTask = u"{quendalavupdate}";
    panel->TaskRecord().notification(&record);
    EXPECT_EQ(SentCodes(), (std::vector<uint16_t>{2}));
    record.owner = nullptr;
    panel->TaskRecord().notification(&record);
    EXPECT_EQ(SentCodes().size(), 1u);
}

TEST_F(StatusPanelTest, FailedBlockPageSaveIsReportedAndASuccessfulOneIsSilent) {
    Create();
    const WindowHandle window = panel->Window::Handle();
    PostWindowMessage(window, kEngineReportWindowMessage, 201, 1);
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

TEST_F(StatusPanelTest, MalformedUpdateEventCopyChangesNothing) {
    Create();
    auto* copy = new UpdateEventCopy{Message(101), 1};
    copy->message.WriteUInt32(5);
    PostWindowMessage(panel->Window::Handle(), kEngineReportWindowMessage, 101,
                      reinterpret_cast<intptr_t>(copy));
    DispatchPostedMessages();  // the sanitizer build sees a leak when the copy is not freed
    EXPECT_EQ(model.Snapshot().Activity, ScanActivity{});
}

}  // namespace
}  // namespace qnd::test
