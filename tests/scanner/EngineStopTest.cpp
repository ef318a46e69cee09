// Stop while connection threads start scans through the engine binding: no call reaches a library
// that is being released, and every scan the engine accepted ends with its result first.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "interfaces/engine/EngineInterface.h"
#include "outside/host/InstalledFolder.h"
#include "platform/TextConversion.h"
#include "scanner/engine/EngineLibrary.h"
#include "tests/scanner/FreshPlugin.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WaitUntil.h"

namespace qnd::test {
namespace {

namespace fs = std::filesystem;

constexpr int kConnectionThreads = 64;
constexpr int kRounds = 5;
constexpr char kCleanContent[] = "clean content";

// Each scan's context is a counter of the result events it got.
uint32_t QND_HOSTCALL CountResult(uint32_t code, EngineEventParameter, EngineEventParameter,
                                  EngineEventParameter, EngineEventParameter, EngineEventParameter,
                                  EngineEventParameter, void* context) {
    // Other events, and results without a context, are not counted. The increment is atomic
    // because the test reads the counter from another thread than the one that may deliver the
    // result.
    if (code == kEngineEventScanResult && context != nullptr) {
        static_cast<std::atomic<int>*>(context)->fetch_add(1);
    }
    return 0;
}

class EngineStop : public ::testing::Test {
  protected:
    void SetUp() override { WriteStandInBases(bases_, 1); }

    void StartEngine() {
        const std::u16string engineFolder =
            Utf8ToWide(fs::path(QND_STANDIN_ENGINE).parent_path().string());
        ASSERT_EQ(EngineLibrary::Load(engineFolder.c_str()), 1u);
        ASSERT_EQ(EngineLibrary::Initialize(Utf8ToWide(bases_.string()).c_str(),
                                            kEngineInitialize32Bit, 1, 4, CountResult),
                  kExportSucceeded);
    }

    ScratchFolder folder_;
    const fs::path bases_ = folder_.Path();
};

// What one connection thread started, and how the engine refused the others.
struct ConnectionScans {
    // The engine keeps the address of a counter as its scan's context. A deque leaves the other
    // elements in place when one is added or removed at its end; a vector would have to move them,
    // which atomics do not allow.
    std::deque<std::atomic<int>> results;
    std::vector<ExportResult> refusals;

    // Keeps starting scans until the stop has returned, and once more after it.
    void StartUntilStopped(std::atomic<int>& started, const std::atomic<bool>& stopped) {
        bool last = false;
        while (!last) {
            last = stopped.load();
            std::atomic<int>& counter = results.emplace_back(0);
            uint32_t scanId = 0;
            const ExportResult status = EngineLibrary::ScanMemory(
                kCleanContent, sizeof kCleanContent - 1, 0x63, &counter, &scanId, nullptr);
            if (status == kExportSucceeded) {
                started.fetch_add(1);
            } else {
                results.pop_back();
                refusals.push_back(status);
            }
        }
    }
};

TEST_F(EngineStop, WhileSixtyFourThreadsStartScansEveryScanEndsOrIsRefusedBeforeTheRelease) {
    for (int round = 0; round < kRounds; ++round) {
        FreshPlugin plugin;
        StartEngine();
        std::atomic<int> started = 0;
        std::atomic<bool> stopped = false;
        // Sized once and never grown, because each thread holds a reference to its own element.
        std::vector<ConnectionScans> connections(kConnectionThreads);
        std::vector<std::thread> threads;
        for (ConnectionScans& connection : connections) {
            threads.emplace_back([&] { connection.StartUntilStopped(started, stopped); });
        }
        // Waits for 64 accepted scans in total, not one from each thread, so that the stop falls
        // into running traffic.
        ASSERT_TRUE(WaitUntil([&] { return started.load() >= kConnectionThreads; }));
        plugin.Stop();
        // Set only after Stop has returned; set earlier, a thread's last attempt could still meet
        // an open engine and be accepted.
        stopped = true;
        // The deques and refusal lists have no lock, so they are read only after their threads
        // have ended.
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(EngineLibrary::LoadCount(), 0u);
        EXPECT_EQ(EngineLibrary::CallsInFlight(), 0u);
        for (const ConnectionScans& connection : connections) {
            // Refused by the closed gate or the empty table, or by the engine shutting down.
            ASSERT_FALSE(connection.refusals.empty());
            // The last attempt began after the stop, so it must get the answer of a released
            // library. Earlier refusals may also come from the engine while it shuts down.
            EXPECT_EQ(connection.refusals.back(), kExportNotImplemented);
            for (const ExportResult refusal : connection.refusals) {
                EXPECT_TRUE(refusal == kExportNotImplemented || refusal == kExportUnexpected)
                    << std::hex << refusal;
            }
            for (const std::atomic<int>& results : connection.results) {
                // 0 would be a result lost in the stop, 2 a result delivered twice.
                EXPECT_EQ(results.load(), 1);
            }
        }
    }
}

}  // namespace
}  // namespace qnd::test
