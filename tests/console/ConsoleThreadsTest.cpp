// The console component on the host's threads, loaded as the console host loads it: the link's
// messages on the data thread, its window created, pumped and painted on the window thread, and
// stop on a thread of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "outside/host/EngineLink.h"
#include "outside/host/FakeHost.h"
#include "outside/host/GUIFake.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/HostThread.h"
#include "outside/host/VirtualClock.h"
#include "platform/WindowMessages.h"
#include "platform/WindowSend.h"
#include "platform/WindowVisibility.h"
#include "tests/console/ConsoleHostTest.h"
#include "tests/console/EngineMessages.h"
#include "tests/console/HostThreadRules.h"

namespace qnd::test {
namespace {

constexpr ConnectionId kLink = 5;
constexpr uint32_t kShown = 32;

class ConsoleThreadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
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
        ASSERT_TRUE(data.Run([this] {
            link->Open();
            link->Deliver(FullStateMessage(1));
        }));
        const auto entry = gui.FindAdded(u"{QndGUI}");
        ASSERT_TRUE(entry.has_value());
        panelEntry = *entry;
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
    const auto deadline = std::chrono::steady_clock::now() + kHostThreadTimeout;
    while (paints == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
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

}  // namespace
}  // namespace qnd::test
