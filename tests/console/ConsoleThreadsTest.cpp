// The console component on the host's threads, loaded as the console host loads it: the link's
// messages on the data thread, its window created, pumped and painted on the window thread, and
// stop on a thread of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "console/HTTPScanPage.h"
#include "console/SaveHtmlNameDialog.h"
#include "outside/host/EngineLink.h"
#include "outside/host/FakeHost.h"
#include "outside/host/GUIFake.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/HostThread.h"
#include "outside/host/VirtualClock.h"
#include "platform/ManualResetEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/ModalDriver.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/UiMessages.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowSend.h"
#include "platform/ui/WindowTimers.h"
#include "platform/ui/WindowVisibility.h"
#include "protocol/ConsoleMessageCode.h"
#include "tests/console/ConsoleHostTest.h"
#include "tests/console/EngineMessages.h"
#include "tests/console/HostThreadRules.h"
#include "tests/support/WaitUntil.h"

namespace qnd::test {
namespace {

constexpr ConnectionId kLink = 5;
constexpr uint32_t kShown = 32;
constexpr size_t kWwwTab = 1;

// Waits, bounded, until the condition holds; false when it never did.
template <class Condition>
bool Eventually(Condition condition) {
    return WaitUntil(condition, kHostThreadTimeout, WaitClock::duration::zero());
}

class ConsoleThreadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LoadAndLink();
        ASSERT_TRUE(data.Run([this] { link->Deliver(FullStateMessage(1)); }));
        const auto entry = gui.FindAdded(u"{QndGUI}");
        ASSERT_TRUE(entry.has_value());
        panelEntry = *entry;
    }

    // The component loaded, started and linked, the engine's state not yet given.
    void LoadAndLink() {
        for (const char16_t* node : {u"{ControlPanel}", u"{ControlPanelHelp}", u"TASKLIST"}) {
            gui.AddNode(node);
        }
        ASSERT_TRUE(window.Run([this] {
            EXPECT_EQ(host.Load(kConsoleLibrary, "InitialiseGUI"), 0u);
            host.Offer(communications);
            host.Offer(gui);
            host.Start();
            host.RequestCommunications(kEngineId);
        }));
        link.emplace(host, kLink);
        ASSERT_TRUE(data.Run([this] { link->Open(); }));
    }

    void TearDown() override {
        ExpectCallsOnTheirThreads(host.Log().CallsIntoComponent(), kCallsIntoTheConsole);
        ExpectCallsOnTheirThreads(host.Log().Calls(), kCallsFromTheConsole);
    }

    // Opens the panel as the console does when the user picks its entry.
    WindowHandle OpenPanel() {
        WindowHandle panel = 0;
        EXPECT_TRUE(window.Run([&] {
            panel = gui.CreateWindow(panelEntry, window.Window(), 900, 700);
            ShowWindow(panel, true);
            gui.NotifyView(panelEntry, kShown);
        }));
        return panel;
    }

    // On the window thread: the user opens the settings, makes a new page on the WWW tab and
    // saves it under the name, then cancels the sheet.
    void SaveNewPageThroughTheSheet(const std::u16string& name) {
        const ScopedModalDriver user([&name](Dialog& shown) {
            if (auto* sheet = dynamic_cast<PropertySheet*>(&shown)) {
                EXPECT_TRUE(sheet->SelectPage(kWwwTab));
                sheet->ActivePage().Item<Button>(HttpPageControl::kNewPage).Click();
                sheet->PressCancel();
            } else if (shown.Title() == u"Save HTML") {
                shown.Item<EditControl>(kHtmlNameEditId).TypeOver(name);
                shown.Item<Button>(kIdOk).Click();
            } else {
                shown.Item<Button>(kIdOk).Click();  // the editor's "Save as"
            }
        });
        const auto settingsTask = gui.FindAdded(u"{QuendalAVSettings}");
        ASSERT_TRUE(settingsTask.has_value());
        gui.ChooseTask(*settingsTask);
    }

    // Opens the panel with the settings right, so that its "Settings" task is there.
    WindowHandle OpenPanelWithSettings() {
        Deliver(FullStateMessage(1, PluginSettings(), 1));
        return OpenPanel();
    }

    size_t SentOfCode(uint16_t code) const {
        size_t count = 0;
        for (const auto& send : communications.Sends()) {
            count += send.bytes.size() >= 10 && (send.bytes[8] << 8 | send.bytes[9]) == code;
        }
        return count;
    }

    void Deliver(const MessageStream& message) {
        ASSERT_TRUE(data.Run([&] { link->Deliver(message); }));
    }

    // The component is gone; the host's window thread goes on pumping, its timers falling due.
    void UnloadAndPump() {
        host.Unload();
        for (int tick = 0; tick < 20; ++tick) {
            clock.Advance(1000);
            ASSERT_TRUE(window.Pump());
        }
        clock.Advance(1000);
        size_t due = 1;
        ASSERT_TRUE(window.Run([&due] { due = PostDueTimerMessages(); }));
        EXPECT_EQ(due, 0u);
    }

    VirtualClock clock;
    FakeHost host;
    HostCommunicationsFake communications;
    GUIFake gui;
    HostThread window{"window"};
    HostThread data{"data"};
    HostThread stop{"stop"};
    std::optional<EngineLink> link;
    GUIFake::Item panelEntry{};
};

TEST_F(ConsoleThreadsTest, PanelMadeOnTheDataThreadLivesOnTheWindowThread) {
    const WindowHandle panel = OpenPanel();
    ASSERT_NE(panel, 0u);
    EXPECT_TRUE(IsWindow(panel));  // the component and the host share one window system
    bool ownedThere = false;
    ASSERT_TRUE(window.Run([&] { ownedThere = FindWindowOfThisThread(panel) != nullptr; }));
    EXPECT_TRUE(ownedThere);
    EXPECT_TRUE(gui.FindAdded(u"{QuendalAVUpdate}").has_value());

    // Engine messages reach the panel through its window thread: a refused save shows there.
    Deliver(SavedMessage(0));
    ASSERT_TRUE(window.Pump());
    EXPECT_EQ(gui.MessageBoxes(),
              (std::vector<std::u16string>{u"There was an error saving your page.|Error"}));

    // The panel's timer ticks on the window thread; the tenth tick asks for statistics.
    const size_t requests = SentOfCode(3);
    for (int tick = 1; tick <= 9; ++tick) {
        clock.Advance(1000);
        ASSERT_TRUE(window.Pump());
    }
    EXPECT_EQ(SentOfCode(3), requests);
    clock.Advance(1000);
    ASSERT_TRUE(window.Pump());
    EXPECT_EQ(SentOfCode(3), requests + 1);
    EXPECT_EQ(host.Log().Calls().back().entry, "HostCommunications::Send");
    EXPECT_EQ(host.Log().Calls().back().thread, "window");

    // A visible panel hears from the data thread that the engine's status changed, on its thread.
    const size_t added = gui.Added().size();
    Deliver(EngineStatusMessage());
    EXPECT_EQ(SentOfCode(3), requests + 2);
    EXPECT_EQ(host.Log().Calls().back().thread, "window");
    EXPECT_EQ(gui.Added().size(), added);
}

TEST_F(ConsoleThreadsTest, StopWhileThePanelPaintsEndsItOnTheWindowThread) {
    const WindowHandle panel = OpenPanel();
    ASSERT_NE(panel, 0u);
    std::atomic<bool> stopping = false;
    std::atomic<int> paints = 0;
    std::thread painter([&] {
        window.Run([&] {
            // A few paints more once stop is under way, which waits for them.
            for (int after = 0; paints < 1000 && after < 3; after += stopping ? 1 : 0) {
                SendWindowMessage(panel, WM_PAINT, 0, 0);
                ++paints;
            }
        });
    });
    Eventually([&] { return paints != 0; });
    stopping = true;
    EXPECT_TRUE(stop.Run([this] { EXPECT_EQ(host.Stop(), 0u); }));
    painter.join();
    EXPECT_FALSE(IsWindow(panel));
}

TEST_F(ConsoleThreadsTest, AfterStopNoMessageMakesAnotherPanel) {
    const WindowHandle panel = OpenPanel();
    ASSERT_TRUE(stop.Run([this] { host.Stop(); }));
    EXPECT_FALSE(IsWindow(panel));
    const size_t added = gui.Added().size();
    Deliver(FullStateMessage(1));
    Deliver(EngineStatusMessage());
    EXPECT_EQ(gui.Added().size(), added);
    WindowHandle again = 1;
    ASSERT_TRUE(window.Run([&] { again = gui.CreateWindow(panelEntry, window.Window(), 10, 10); }));
    EXPECT_EQ(again, 0u);
}

TEST_F(ConsoleThreadsTest, StopBeforeThePanelHasAWindowEndsItToo) {
    ASSERT_TRUE(stop.Run([this] { host.Stop(); }));
    WindowHandle panel = 1;
    ASSERT_TRUE(window.Run([&] { panel = gui.CreateWindow(panelEntry, window.Window(), 10, 10); }));
    EXPECT_EQ(panel, 0u);
    const size_t added = gui.Added().size();
    Deliver(EngineStatusMessage());
    EXPECT_EQ(gui.Added().size(), added);
}

// A console process that exits with its panel and the panel's window still there, the component
// never stopped: the panel goes with the module's statics, the window system's tables are still
// there for it (an AddressSanitizer build catches the use of freed tables).
TEST(ConsoleExitTest, ExitingWithAPanelAndNoStopIsClean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The host's own objects live to the end, as a process's do when it exits.
            static auto* const host = new FakeHost;
            static auto* const communications = new HostCommunicationsFake;
            static auto* const gui = new GUIFake;
            static WindowHandle panel = 0;
            for (const char16_t* node : {u"{ControlPanel}", u"{ControlPanelHelp}", u"TASKLIST"}) {
                gui->AddNode(node);
            }
            // Loaded before the window system is first used, as a console loads its components
            // before it opens their windows.
            host->Load(kConsoleLibrary, "InitialiseGUI");
            host->Offer(*communications);
            host->Offer(*gui);
            host->Start();
            host->RequestCommunications(kEngineId);
            {
                HostThread window("window");
                HostThread data("data");
                EngineLink link(*host, kLink);
                data.Run([&link] {
                    link.Open();
                    link.Deliver(FullStateMessage(1));
                });
                window.Run([&window] {
                    panel =
                        gui->CreateWindow(*gui->FindAdded(u"{QndGUI}"), window.Window(), 900, 700);
                    ShowWindow(panel, true);
                });
            }
            std::exit(IsWindow(panel) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class StopDuringTheEntry : public ConsoleThreadsTest {
  protected:
    void SetUp() override { LoadAndLink(); }
};

// A full state whose panel entry is being added when stop runs: stop waits for the entry, so
// no item is added once it has returned.
TEST_F(StopDuringTheEntry, NoConsoleItemIsAddedAfterStopReturned) {
    std::optional<size_t> addedWhenStopped;
    std::thread stopping;
    gui.OnFindItem([&](const std::u16string& name) {
        if (name != u"{ControlPanel}") {
            return;
        }
        stopping = std::thread([&] {
            stop.Run([&] {
                host.Stop();
                addedWhenStopped = gui.Added().size();
            });
        });
        EXPECT_TRUE(Eventually([&] {
            const std::vector<HostCall> calls = host.Log().CallsIntoComponent();
            return std::ranges::any_of(calls,
                                       [](const HostCall& call) { return call.entry == "Stop"; });
        }));
    });
    Deliver(FullStateMessage(1));
    stopping.join();
    ASSERT_TRUE(addedWhenStopped.has_value());
    EXPECT_EQ(*addedWhenStopped, gui.Added().size());
    EXPECT_EQ(gui.Added().size(), 3u);  // help folder, help page and the entry
}

// What the window thread is doing when stop runs.
enum class WindowThreadAt { kBusyOutsideTheComponent, kSavingABlockPage };

class StopThenUnload : public ConsoleThreadsTest,
                       public ::testing::WithParamInterface<WindowThreadAt> {};

// Stop leaves nothing of the panel that the window thread could reach once the component is
// unloaded: the window withdrawn, its timer gone, the window thread out of the component.
TEST_P(StopThenUnload, LeavesNothingTheWindowThreadCanReachAfterUnload) {
    const WindowHandle panel = OpenPanelWithSettings();
    ASSERT_NE(panel, 0u);
    ManualResetEvent release;
    std::atomic<bool> inside = false;
    std::thread user([&] {
        window.Run(
            [&] {
                inside = true;
                if (GetParam() == WindowThreadAt::kBusyOutsideTheComponent) {
                    release.WaitFor(2 * kHostThreadTimeout);  // past stop's bound
                } else {
                    SaveNewPageThroughTheSheet(u"Fresh.html");
                }
            },
            3 * kHostThreadTimeout);
    });
    ASSERT_TRUE(Eventually([&] {
        return inside && (GetParam() == WindowThreadAt::kBusyOutsideTheComponent ||
                          SentOfCode(kMessageSaveBlockPage) == 1);
    }));
    EXPECT_TRUE(stop.Run([this] { EXPECT_EQ(host.Stop(), 0u); }));
    EXPECT_FALSE(IsWindow(panel));
    release.Set();
    user.join();
    UnloadAndPump();
}

INSTANTIATE_TEST_SUITE_P(WhileTheWindowThread, StopThenUnload,
                         ::testing::Values(WindowThreadAt::kBusyOutsideTheComponent,
                                           WindowThreadAt::kSavingABlockPage));

// An engine status message before a save's answer: the data thread's send to the panel is taken
// while the window thread waits, so the panel asks for statistics and the save ends with its
// answer instead of waiting for it.
TEST_F(ConsoleThreadsTest, StatusBeforeASavesAnswerIsTakenWhileTheSaveWaits) {
    ASSERT_NE(OpenPanelWithSettings(), 0u);
    std::thread user([&] { window.Run([&] { SaveNewPageThroughTheSheet(u"Fresh.html"); }); });
    ASSERT_TRUE(Eventually([&] { return SentOfCode(kMessageSaveBlockPage) == 1; }));
    const size_t requests = SentOfCode(kMessageStatisticsRequest);
    Deliver(EngineStatusMessage());
    EXPECT_EQ(SentOfCode(kMessageStatisticsRequest), requests + 1);
    Deliver(SavedMessage(1));
    user.join();
    EXPECT_TRUE(gui.MessageBoxes().empty());  // the save was answered in time
}

}  // namespace
}  // namespace qnd::test
