/*
 * Checks that work handed to a HostThread runs on that thread, that the fake host's log labels
 * calls with the name of the thread they came from, and that the thread's window belongs to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "outside/host/FakeHost.h"
#include "outside/host/HostThread.h"
#include "platform/ui/WindowSend.h"

namespace qnd::test {
namespace {

TEST(HostThread, RunsWhatItIsHandedOnItsOwnThreadAndLogsCallsUnderItsName) {
    FakeHost host;
    HostThread data("data");
    std::thread::id ranOn;
    ASSERT_TRUE(data.Run([&] {
        ranOn = std::this_thread::get_id();
        host.Log().Record("HostCommunications::Send");
        host.Log().RecordIntoComponent("DataReceived");
    }));
    // Recorded outside Run(), so it is logged under "test" and not "data".
    host.Log().Record("GUI::AddItem");
    EXPECT_NE(ranOn, std::this_thread::get_id());
    ASSERT_EQ(host.Log().Calls().size(), 2u);
    EXPECT_EQ(host.Log().Calls()[0].thread, "data");
    EXPECT_EQ(host.Log().Calls()[1].thread, "test");
    ASSERT_EQ(host.Log().CallsIntoComponent().size(), 1u);
    EXPECT_EQ(host.Log().CallsIntoComponent()[0].entry, "DataReceived");
    EXPECT_EQ(host.Log().CallsIntoComponent()[0].thread, "data");
}

TEST(HostThread, ItsWindowIsOwnedByIt) {
    HostThread window("window");
    EXPECT_TRUE(IsWindow(window.Window()));
    // The window exists, but the lookup finds only windows of the calling thread, so the same call
    // succeeds inside Run().
    EXPECT_EQ(FindWindowOfThisThread(window.Window()), nullptr);
    bool ownsIt = false;
    ASSERT_TRUE(window.Run([&] { ownsIt = FindWindowOfThisThread(window.Window()) != nullptr; }));
    EXPECT_TRUE(ownsIt);
}

}  // namespace
}  // namespace qnd::test
