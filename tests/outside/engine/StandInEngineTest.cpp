// The stand-in engine, loaded and called through the engine binding.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "outside/engine/StandInEngine.h"
#include "scanner/engine/EngineLibrary.h"
#include "tests/support/StandInFixture.h"

namespace qnd {
namespace {

using namespace std::chrono_literals;

// Signature count 1234 with the helper's default date. The first test reads both back through
// GetBasesInfo, so a changed default date has to be changed there too.
const std::string kValidBases = StandInBasesText(1234);

// One call of the engine's callback. The two strings are copies, so a test can read them after the
// callback has returned. They are filled only for a threat event, where HasObject tells a null
// object pointer from an empty name.
struct RecordedEvent {
    uint32_t Code;
    uintptr_t Parameter1;
    uintptr_t Parameter2;
    bool HasObject;
    std::u16string Object;
    std::u16string Threat;
    void* Context;
    std::thread::id Thread;
};

// What the engine reported through its callback, from whichever thread.
class EventLog {
  public:
    // The callback is a plain function and its context belongs to the scan, so it can reach the
    // log only through a static. One log therefore serves all tests of the process, and SetUp has
    // to clear it.
    static EventLog& Instance() {
        static EventLog log;
        return log;
    }

    // Runs on whichever thread the engine reports from. What the parameters mean depends on the
    // code: a threat event has the object name in parameter3, which may be null, and the threat
    // name in parameter4, while a result event has the scan's result in parameter1.
    static uint32_t QND_HOSTCALL Callback(uint32_t code, uintptr_t parameter1, uintptr_t parameter2,
                                          uintptr_t parameter3, uintptr_t parameter4, uintptr_t,
                                          uintptr_t, void* context) {
        EventLog& log = Instance();
        // Raised before any other work and lowered only after the event is stored, so Inside()
        // also counts a callback that is still sleeping or waiting for the mutex.
        ++log.inside_;
        RecordedEvent event{code, parameter1, parameter2, false,
                            {},   {},         context,    std::this_thread::get_id()};
        if (code == kEngineEventThreatFound) {
            event.HasObject = parameter3 != 0;
            event.Object = event.HasObject ? reinterpret_cast<const char16_t*>(parameter3) : u"";
            event.Threat = reinterpret_cast<const char16_t*>(parameter4);
        }
        // The sleep comes before the lock is taken, so a slowed result does not keep other engine
        // threads from recording or a test from reading the log.
        if (code == kEngineEventScanResult) {
            std::this_thread::sleep_for(std::chrono::milliseconds(log.resultDelayMs_.load()));
        }
        {
            std::lock_guard lock(log.mutex_);
            log.events_.push_back(event);
        }
        // The event is visible before the count drops, so a test woken by WaitForResults may still
        // see Inside() above 0. Notifying without the mutex lets the woken waiter take it at once.
        --log.inside_;
        log.changed_.notify_all();
        return 0;
    }

    // Returns a copy, so a test can walk the events while engine threads go on appending.
    std::vector<RecordedEvent> Events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

    // Keeps the order of arrival. The locking is left to Events(): taking mutex_ here as well
    // would deadlock, as std::mutex is not recursive.
    std::vector<RecordedEvent> EventsOf(void* context) {
        std::vector<RecordedEvent> found;
        for (const RecordedEvent& event : Events()) {
            if (event.Context == context) {
                found.push_back(event);
            }
        }
        return found;
    }

    size_t ResultCount() {
        std::lock_guard lock(mutex_);
        return CountResults();
    }

    // Counts all results since the last Clear(), whatever their context, not just new ones: after
    // a wait for 3, the next scan is awaited with 4. Returns false on a timeout. The predicate
    // runs with the mutex held, which is why it calls CountResults() and not ResultCount().
    bool WaitForResults(size_t count, std::chrono::milliseconds timeout = 10s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return CountResults() >= count; });
    }

    // Resets the delay too, so that a test which slows results down does not slow the next one.
    // The count of running callbacks is left alone, as each callback lowers what it raised.
    void Clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
        resultDelayMs_ = 0;
    }

    int Inside() const { return inside_; }
    void SlowDownResults(std::chrono::milliseconds delay) { resultDelayMs_ = delay.count(); }

  private:
    // The caller must hold mutex_.
    size_t CountResults() const {
        size_t count = 0;
        for (const RecordedEvent& event : events_) {
            count += event.Code == kEngineEventScanResult ? 1 : 0;
        }
        return count;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<RecordedEvent> events_;
    std::atomic<int> inside_ = 0;
    std::atomic<std::chrono::milliseconds::rep> resultDelayMs_ = 0;
};

// Loads the engine for each test with valid bases in a scratch folder, but leaves Initialize() to
// the test, which may first replace the bases or force a result. Scans are told apart by their
// context pointer: tests pass the address of a local variable and later ask the log for the events
// with that address.
class StandInEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        events_.Clear();
        WriteBases(kValidBases);
        ASSERT_EQ(EngineLibrary::Load(Wide(kEngineFolder).c_str()), 1u);
    }

    // The shutdown drains running scans, so no engine thread is still in the library's code when
    // it is unloaded, or reading contents_ when the members are destroyed afterwards. Its result
    // is ignored because a test may have shut the engine down already, which makes this call
    // return kExportUnexpected.
    void TearDown() override {
        EngineLibrary::Shutdown();
        EngineLibrary::Unload();
    }

    void WriteBases(const std::string& text) {
        WriteWholeFile(database_.Path() / "StandInBases.txt", text);
    }

    // The first test checks that these arguments reach the engine unchanged: 3 as EngineCount,
    // threads as ThreadCount. Calling it again after a success gives kExportUnexpected.
    ExportResult Initialize(uint32_t threads = 2) {
        return EngineLibrary::Initialize(Wide(database_.Path().string()).c_str(),
                                         kEngineInitialize32Bit | kEngineInitializeHeuristic, 3,
                                         threads, &EventLog::Callback);
    }

    // Starts an asynchronous memory scan; the content lives as long as the test.
    ExportResult ScanMemory(const std::string& content, void* context, uint32_t* scanId) {
        // The engine reads the content after this call has returned, so it needs a stable address.
        // Appending to a deque leaves references to its elements valid; a growing vector would
        // move the strings, and with them the characters of short ones.
        const std::string& kept = contents_.emplace_back(content);
        // A scan id without a result pointer makes the scan asynchronous. Passing both or neither
        // is refused with kExportInvalidArgument.
        return EngineLibrary::ScanMemory(kept.data(), static_cast<uint32_t>(kept.size()), 0x63,
                                         context, scanId, nullptr);
    }

    std::u16string WriteScannedFile(const std::string& name, const std::string& content) {
        const std::filesystem::path path = files_.Path() / name;
        WriteWholeFile(path, content);
        return Wide(path.string());
    }

    EventLog& events_ = EventLog::Instance();
    ScratchFolder database_;
    ScratchFolder files_;
    std::deque<std::string> contents_;
};

TEST_F(StandInEngineTest, InitialisationReadsTheBasesAndRecordsItsArguments) {
    ASSERT_EQ(Initialize(), kExportSucceeded);
    EXPECT_EQ(EngineLibrary::Initialized(), kExportSucceeded);
    EngineBasesInfo info{};
    ASSERT_EQ(EngineLibrary::GetBasesInfo(&info), kExportSucceeded);
    EXPECT_EQ(info.SignatureCount, 1234u);
    EXPECT_EQ(std::vector<uint32_t>(
                  {info.Year, info.Month, info.Day, info.Hour, info.Minute, info.Second}),
              std::vector<uint32_t>({2024, 5, 6, 7, 8, 9}));
    uint32_t high = 0, low = 0;
    ASSERT_EQ(EngineLibrary::GetVersion(&high, &low), kExportSucceeded);
    EXPECT_EQ(high, 0x00080001u);
    EXPECT_EQ(low, 0x00020003u);

    StandInEngineInitCall call{};
    // Reads back what the engine itself received. MinusOne, One and InitializedValue are not among
    // the arguments the fixture passes, so these checks also pin the rest of the call.
    QND_ENGINE_CONTROL(StandInEngine_GetLastInit)(&call);
    EXPECT_EQ(call.Calls, 1u);
    EXPECT_EQ(std::u16string(call.DatabaseFolder), Wide(database_.Path().string()));
    EXPECT_EQ(call.Flags, 0x25u);
    EXPECT_EQ(call.EngineCount, 3u);
    EXPECT_EQ(call.ThreadCount, 2u);
    EXPECT_EQ(call.MinusOne, -1);
    EXPECT_EQ(call.Callback, &EventLog::Callback);
    EXPECT_EQ(call.One, 1u);
    EXPECT_EQ(call.InitializedValue, 1u);
    EXPECT_EQ(Initialize(), kExportUnexpected) << "already initialised";
}

TEST_F(StandInEngineTest, MissingOrMalformedBasesAreInvalidUntilRepaired) {
    // Each text breaks one rule: empty file, no date line, wrong header, a count that is no
    // number, is negative or does not fit 32 bits (99999999999 is above 4294967295), month 13,
    // hour 24, no time, and a line too many.
    const std::vector<std::string> invalid = {
        "",
        "QND-STANDIN-BASES\ncount 1\n",
        "OTHER-BASES\ncount 1\ndate 2024-05-06 07:08:09\n",
        "QND-STANDIN-BASES\ncount x\ndate 2024-05-06 07:08:09\n",
        "QND-STANDIN-BASES\ncount -1\ndate 2024-05-06 07:08:09\n",
        "QND-STANDIN-BASES\ncount 99999999999\ndate 2024-05-06 07:08:09\n",
        "QND-STANDIN-BASES\ncount 1\ndate 2024-13-06 07:08:09\n",
        "QND-STANDIN-BASES\ncount 1\ndate 2024-05-06 24:08:09\n",
        "QND-STANDIN-BASES\ncount 1\ndate 2024-05-06\n",
        "QND-STANDIN-BASES\ncount 1\ndate 2024-05-06 07:08:09\nextra\n",
    };
    // A failed initialisation must leave the engine uninitialised, or the next round would get
    // kExportUnexpected instead of kEngineInvalidBases. The same holds for the successful attempt
    // at the end.
    for (const std::string& text : invalid) {
        WriteBases(text);
        EXPECT_EQ(Initialize(), kEngineInvalidBases) << text;
    }
    std::filesystem::remove(database_.Path() / "StandInBases.txt");
    EXPECT_EQ(Initialize(), kEngineInvalidBases);
    // Windows line ends are accepted as well.
    WriteBases("QND-STANDIN-BASES\r\ncount 7\r\ndate 2023-12-31 23:59:59\r\n");
    ASSERT_EQ(Initialize(), kExportSucceeded);
    EngineBasesInfo info{};
    ASSERT_EQ(EngineLibrary::GetBasesInfo(&info), kExportSucceeded);
    EXPECT_EQ(info.SignatureCount, 7u);
}

TEST_F(StandInEngineTest, TestsCanForceTheInitialisationResultAndTheVersion) {
    // The bases written by SetUp are valid, so the failure can come only from the forced result,
    // and the success after clearing it shows that the bases are used again.
    QND_ENGINE_CONTROL(StandInEngine_ForceInitResult)(kEngineInvalidBases);
    EXPECT_EQ(Initialize(), kEngineInvalidBases);
    QND_ENGINE_CONTROL(StandInEngine_ClearInitResult)();
    EXPECT_EQ(Initialize(), kExportSucceeded);
    QND_ENGINE_CONTROL(StandInEngine_SetVersion)(kExportFailed, 0, 0);
    // The 7 is a marker: a failed GetVersion must not write to high.
    uint32_t high = 7, low = 7;
    EXPECT_EQ(EngineLibrary::GetVersion(&high, &low), kExportFailed);
    EXPECT_EQ(high, 7u);
}

TEST_F(StandInEngineTest, NoScanStartsBeforeInitialisation) {
    uint32_t scanId = 0;
    EXPECT_EQ(ScanMemory("clean", this, &scanId), kExportUnexpected);
    EXPECT_EQ(scanId, 0u);
    EngineBasesInfo info{};
    EXPECT_EQ(EngineLibrary::GetBasesInfo(&info), kExportUnexpected);
}

TEST_F(StandInEngineTest, DetectsEicarInMemoryAsynchronously) {
    ASSERT_EQ(Initialize(), kExportSucceeded);
    uint32_t scanId = 0;
    // Only the address matters; the value is not used.
    int context = 0;
    ASSERT_EQ(ScanMemory("header " + EicarTestString() + " trailer", &context, &scanId),
              kExportSucceeded);
    EXPECT_NE(scanId, 0u);
    // A scan reports its threats before its result, so once the result is logged the scan's list
    // is complete: here one threat and one result.
    ASSERT_TRUE(events_.WaitForResults(1));
    const std::vector<RecordedEvent> events = events_.EventsOf(&context);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Code, kEngineEventThreatFound);
    EXPECT_EQ(events[0].Parameter1, 1u);
    EXPECT_EQ(events[0].Parameter2, 1u);
    // Content in memory has no name to report, unlike a file, whose path comes with the threat.
    EXPECT_FALSE(events[0].HasObject);
    EXPECT_EQ(events[0].Threat, u"EICAR-Test-File");
    EXPECT_EQ(events[1].Code, kEngineEventScanResult);
    EXPECT_EQ(events[1].Parameter1, static_cast<uintptr_t>(kStandInResultInfected));
    EXPECT_NE(events[1].Thread, std::this_thread::get_id());
}

TEST_F(StandInEngineTest, ScansAFileAsynchronouslyAndNamesIt) {
    ASSERT_EQ(Initialize(), kExportSucceeded);
    const std::u16string path = WriteScannedFile("mail.eml", EicarTestString());
    uint32_t scanId = 0;
    int context = 0;
    ASSERT_EQ(EngineLibrary::ScanFile(path.c_str(), 0x63, &context, &scanId, nullptr),
              kExportSucceeded);
    ASSERT_TRUE(events_.WaitForResults(1));
    const std::vector<RecordedEvent> events = events_.EventsOf(&context);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].HasObject);
    EXPECT_EQ(events[0].Object, path);
    EXPECT_EQ(events[1].Parameter1, static_cast<uintptr_t>(kStandInResultInfected));

    StandInEngineScanCall call{};
    QND_ENGINE_CONTROL(StandInEngine_GetLastScan)(&call);
    EXPECT_TRUE(call.IsFile);
    EXPECT_TRUE(call.Asynchronous);
    EXPECT_EQ(std::u16string(call.Path), path);
    EXPECT_EQ(call.Flags, 0x63u);
    EXPECT_EQ(call.Context, &context);
}

TEST_F(StandInEngineTest, MarkersDecideTheThreatsAndTheResult) {
    struct Case {
        std::string content;
        int32_t result;
        // The expected Parameter1 and Parameter2 of each threat event, in order.
        std::vector<std::pair<uint32_t, uint32_t>> threats;
    };
    // A threat marker alone makes the result infected, but a result marker overrides it: threat
    // 70:2 with result 3 gives 3. Malformed markers are ignored, so "RESULT:x" and a threat with
    // only one number leave the content clean. A delay does not change the result.
    const std::vector<Case> cases = {
        {"plain text", kStandInResultClean, {}},
        {"QND-STANDIN-RESULT:5;", 5, {}},
        {"QND-STANDIN-RESULT:-3;", -3, {}},
        {"QND-STANDIN-THREAT:3:4;", kStandInResultInfected, {{3, 4}}},
        {"QND-STANDIN-THREAT:70:2; QND-STANDIN-RESULT:3;", 3, {{70, 2}}},
        {"QND-STANDIN-THREAT:2:1; QND-STANDIN-THREAT:60:8;",
         kStandInResultInfected,
         {{2, 1}, {60, 8}}},
        {"QND-STANDIN-RESULT:x; QND-STANDIN-THREAT:1;", kStandInResultClean, {}},
        {"QND-STANDIN-DELAY:30; QND-STANDIN-RESULT:9;", 9, {}},
    };
    ASSERT_EQ(Initialize(), kExportSucceeded);
    // Sized once before the scans start, so the addresses handed out stay valid. The scans overlap
    // and their events may interleave; a context per case sorts them out again.
    std::vector<int> contexts(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        uint32_t scanId = 0;
        ASSERT_EQ(ScanMemory(cases[i].content, &contexts[i], &scanId), kExportSucceeded);
    }
    ASSERT_TRUE(events_.WaitForResults(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::vector<RecordedEvent> events = events_.EventsOf(&contexts[i]);
        ASSERT_EQ(events.size(), cases[i].threats.size() + 1) << cases[i].content;
        for (size_t t = 0; t < cases[i].threats.size(); ++t) {
            EXPECT_EQ(events[t].Code, kEngineEventThreatFound);
            EXPECT_EQ(events[t].Parameter1, cases[i].threats[t].first) << cases[i].content;
            EXPECT_EQ(events[t].Parameter2, cases[i].threats[t].second) << cases[i].content;
        }
        EXPECT_EQ(events.back().Code, kEngineEventScanResult);
        // A result travels in an unsigned, pointer-sized parameter. Narrowing it to 32 bits and
        // reading it as signed gives -3 back for the case that asks for -3.
        EXPECT_EQ(static_cast<int32_t>(events.back().Parameter1), cases[i].result)
            << cases[i].content;
    }
}

TEST_F(StandInEngineTest, AMarkerOrAMissingFileFailsTheStart) {
    ASSERT_EQ(Initialize(), kExportSucceeded);
    uint32_t scanId = 0;
    // The failure is returned by the call itself, and such a scan sends no result event, as the
    // count at the end shows.
    EXPECT_EQ(ScanMemory("QND-STANDIN-FAILSTART;", this, &scanId), kExportFailed);
    const std::u16string path = WriteScannedFile("fail.bin", "QND-STANDIN-FAILSTART;");
    EXPECT_EQ(EngineLibrary::ScanFile(path.c_str(), 0x63, this, &scanId, nullptr), kExportFailed);
    const std::u16string missing = Wide(files_ / "missing.bin");
    EXPECT_NE(EngineLibrary::ScanFile(missing.c_str(), 0x63, this, &scanId, nullptr),
              kExportSucceeded);
    int32_t result = 0;
    EXPECT_EQ(ScanMemory("both outs", this, &scanId), kExportSucceeded);
    EXPECT_EQ(EngineLibrary::ScanMemory("x", 1, 0x63, this, &scanId, &result),
              kExportInvalidArgument);
    EXPECT_EQ(EngineLibrary::ScanMemory("x", 1, 0x63, this, nullptr, nullptr),
              kExportInvalidArgument);
    ASSERT_TRUE(events_.WaitForResults(1));
    // Gives a wrongly sent second result time to arrive; the wait above ends as soon as the first
    // one is there.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(events_.ResultCount(), 1u) << "only the one scan that started reports";
    EXPECT_EQ(QND_ENGINE_CONTROL(StandInEngine_ScansInFlight)(), 0u);
}

// What a caller costs by itself is measured with an engine that does not look at the content.
TEST_F(StandInEngineTest, CleanWithoutReadingIgnoresMarkersAndMissingFilesUntilSwitchedOff) {
    ASSERT_EQ(Initialize(), kExportSucceeded);
    QND_ENGINE_CONTROL(StandInEngine_SetCleanWithoutReading)(true);
    const std::u16string infected = WriteScannedFile("eicar.bin", EicarTestString());
    const std::u16string missing = Wide(files_ / "missing.bin");
    uint32_t scanId = 0;
    int context = 0;
    EXPECT_EQ(EngineLibrary::ScanFile(infected.c_str(), 0x63, &context, &scanId, nullptr),
              kExportSucceeded);
    EXPECT_EQ(EngineLibrary::ScanFile(missing.c_str(), 0x63, &context, &scanId, nullptr),
              kExportSucceeded);
    EXPECT_EQ(ScanMemory("QND-STANDIN-FAILSTART;" + EicarTestString(), &context, &scanId),
              kExportSucceeded);
    // All three scans share one context, so the loop covers them together: no threat event and
    // three clean results, although one file is infected, one is missing and one content carries
    // the marker that fails a start.
    ASSERT_TRUE(events_.WaitForResults(3));
    for (const RecordedEvent& event : events_.EventsOf(&context)) {
        EXPECT_EQ(event.Code, kEngineEventScanResult);
        EXPECT_EQ(event.Parameter1, static_cast<uintptr_t>(kStandInResultClean));
    }
    EXPECT_EQ(events_.EventsOf(&context).size(), 3u);

    QND_ENGINE_CONTROL(StandInEngine_SetCleanWithoutReading)(false);
    int after = 0;
    ASSERT_EQ(EngineLibrary::ScanFile(infected.c_str(), 0x63, &after, &scanId, nullptr),
              kExportSucceeded);
    // The count includes the three earlier results. The separate context keeps them out of the
    // events checked below.
    ASSERT_TRUE(events_.WaitForResults(4));
    const std::vector<RecordedEvent> events = events_.EventsOf(&after);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().Parameter1, static_cast<uintptr_t>(kStandInResultInfected));
}

TEST_F(StandInEngineTest, ASynchronousScanWritesItsResultAndReportsThreatsDuringTheCall) {
    ASSERT_EQ(Initialize(), kExportSucceeded);
    const std::u16string path = WriteScannedFile("queued.eml", "QND-STANDIN-THREAT:2:4;");
    // Starts at a value the scan is not expected to give, so a result that was never written is
    // noticed.
    int32_t result = -1;
    int context = 0;
    ASSERT_EQ(EngineLibrary::ScanFile(path.c_str(), 0x63, &context, nullptr, &result),
              kExportSucceeded);
    EXPECT_EQ(result, kStandInResultInfected);
    // Nothing is awaited here: the threat is reported on the calling thread before ScanFile
    // returns.
    const std::vector<RecordedEvent> events = events_.EventsOf(&context);
    ASSERT_EQ(events.size(), 1u) << "a synchronous scan has no result event";
    EXPECT_EQ(events[0].Code, kEngineEventThreatFound);
    EXPECT_EQ(events[0].Thread, std::this_thread::get_id());
}

TEST_F(StandInEngineTest, ASynchronousScanMarkedForLateEventsSendsThemAgainAfterTheCall) {
    ASSERT_EQ(Initialize(), kExportSucceeded);
    const std::u16string path =
        WriteScannedFile("late.eml", "QND-STANDIN-LATEEVENTS;QND-STANDIN-THREAT:2:4;");
    int32_t result = -1;
    int context = 0;
    ASSERT_EQ(EngineLibrary::ScanFile(path.c_str(), 0x63, &context, nullptr, &result),
              kExportSucceeded);
    EXPECT_EQ(result, kStandInResultInfected);
    // Only the event sent during the call. The late ones are held until the release below, which
    // makes the order certain without any sleeping.
    EXPECT_EQ(events_.EventsOf(&context).size(), 1u);
    QND_ENGINE_CONTROL(StandInEngine_ReleaseLateEvents)();
    ASSERT_TRUE(events_.WaitForResults(1));
    const std::vector<RecordedEvent> events = events_.EventsOf(&context);
    // One threat from the call, then the same threat again and a result event from another thread.
    // The result comes last, so waiting for it covers the repeated threat too.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Thread, std::this_thread::get_id());
    EXPECT_EQ(events[1].Code, kEngineEventThreatFound);
    EXPECT_NE(events[1].Thread, std::this_thread::get_id());
    EXPECT_EQ(events[2].Code, kEngineEventScanResult);
    EXPECT_EQ(events[2].Parameter1, static_cast<uintptr_t>(kStandInResultInfected));
}

TEST_F(StandInEngineTest, ACancelledScanEndsWithExactlyOneCanceledResult) {
    ASSERT_EQ(Initialize(), kExportSucceeded);
    uint32_t scanId = 0;
    int context = 0;
    // The delay of a minute keeps the scan unfinished until the cancel arrives. An end within 10
    // seconds then shows that the cancel cuts the delay short.
    ASSERT_EQ(ScanMemory("QND-STANDIN-DELAY:60000; " + EicarTestString(), &context, &scanId),
              kExportSucceeded);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(EngineLibrary::CancelScan(scanId), kExportSucceeded);
    ASSERT_TRUE(events_.WaitForResults(1));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    const std::vector<RecordedEvent> events = events_.EventsOf(&context);
    ASSERT_EQ(events.size(), 1u) << "no threat after the cancel";
    EXPECT_EQ(events[0].Parameter1, static_cast<uintptr_t>(kStandInResultCanceled));
    EXPECT_NE(EngineLibrary::CancelScan(scanId), kExportSucceeded) << "already finished";
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(events_.ResultCount(), 1u);
}

TEST_F(StandInEngineTest, EveryScanOfManyThreadsGetsExactlyOneResult) {
    ASSERT_EQ(Initialize(4), kExportSucceeded);
    constexpr int kThreads = 4;
    constexpr int kScansPerThread = 25;
    // One slot for each of the 4 * 25 = 100 scans. Thread t uses slots t * 25 to t * 25 + 24, so
    // no two scans share a context.
    std::vector<int> contexts(kThreads * kScansPerThread);
    std::vector<std::string> contents = {"clean", EicarTestString(), "QND-STANDIN-RESULT:6;",
                                         "QND-STANDIN-DELAY:5;"};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kScansPerThread; ++i) {
                const std::string& content = contents[static_cast<size_t>(i) % contents.size()];
                int* context = &contexts[static_cast<size_t>(t * kScansPerThread + i)];
                uint32_t scanId = 0;
                EXPECT_EQ(
                    EngineLibrary::ScanMemory(content.data(), static_cast<uint32_t>(content.size()),
                                              0x63, context, &scanId, nullptr),
                    kExportSucceeded);
                // Cancels i = 0, 5, 10, 15 and 20, which pick contents 0, 1, 2, 3 and 0, so each
                // kind of content is cancelled at least once per thread. The return value is
                // ignored because the scan may have finished already.
                if (i % 5 == 0) {
                    EngineLibrary::CancelScan(scanId);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(events_.WaitForResults(contexts.size()));
    std::map<void*, int> results;
    for (const RecordedEvent& event : events_.Events()) {
        // Threat events add 0. A context without a result also reads as 0 below, so both a lost
        // and a doubled result fail the check.
        results[event.Context] += event.Code == kEngineEventScanResult ? 1 : 0;
    }
    for (int& context : contexts) {
        EXPECT_EQ(results[&context], 1);
    }
    // How many scans overlap depends on timing, so only the lower bound is certain.
    EXPECT_GE(QND_ENGINE_CONTROL(StandInEngine_PeakScansInFlight)(), 1u);
}

TEST_F(StandInEngineTest, ShutdownCancelsAndDrainsEveryScanBeforeItReturns) {
    ASSERT_EQ(Initialize(2), kExportSucceeded);
    // Each result callback now takes at least 20 ms, so a shutdown that returned without waiting
    // for them would show up as a callback still inside or a result missing.
    events_.SlowDownResults(20ms);
    constexpr size_t kScans = 6;
    std::vector<int> contexts(kScans);
    for (int& context : contexts) {
        uint32_t scanId = 0;
        ASSERT_EQ(ScanMemory("QND-STANDIN-DELAY:60000;", &context, &scanId), kExportSucceeded);
    }
    // All 6 count as in flight although the engine was given 2 threads, so the number covers
    // accepted scans and not just those a thread is working on.
    EXPECT_EQ(QND_ENGINE_CONTROL(StandInEngine_PeakScansInFlight)(), kScans);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(EngineLibrary::Shutdown(), kExportSucceeded);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    // Checked without waiting, since the callbacks must be over at the moment Shutdown returns.
    EXPECT_EQ(events_.Inside(), 0) << "a callback still ran after the shutdown returned";
    EXPECT_EQ(events_.ResultCount(), kScans);
    for (int& context : contexts) {
        const std::vector<RecordedEvent> events = events_.EventsOf(&context);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Parameter1, static_cast<uintptr_t>(kStandInResultCanceled));
    }
    EXPECT_EQ(QND_ENGINE_CONTROL(StandInEngine_ScansInFlight)(), 0u);
    uint32_t scanId = 0;
    EXPECT_EQ(ScanMemory("late", this, &scanId), kExportUnexpected);
    EXPECT_EQ(EngineLibrary::Shutdown(), kExportUnexpected) << "nothing left to shut down";
}

TEST_F(StandInEngineTest, ControlExportsEmitEventsAndReportChangedBases) {
    ASSERT_EQ(Initialize(), kExportSucceeded);
    int context = 0;
    // Sends an event without any scan, with the given context passed through to the callback.
    EXPECT_EQ(
        QND_ENGINE_CONTROL(StandInEngine_EmitEvent)(kEngineEventDisinfected, 0, 0, 0, 0, &context),
        0u);
    WriteBases(StandInBasesText(99, "2025-01-02 03:04:05"));
    // Reads the changed file without a new initialisation and announces it with an event that
    // belongs to no scan, hence the null context below.
    EXPECT_EQ(QND_ENGINE_CONTROL(StandInEngine_ReloadBases)(), kExportSucceeded);
    // Both controls have delivered their events by the time they return, so no wait is needed.
    const std::vector<RecordedEvent> events = events_.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Code, kEngineEventDisinfected);
    EXPECT_EQ(events[0].Context, &context);
    EXPECT_EQ(events[1].Code, kEngineEventBasesChanged);
    EXPECT_EQ(events[1].Context, nullptr);
    EngineBasesInfo info{};
    ASSERT_EQ(EngineLibrary::GetBasesInfo(&info), kExportSucceeded);
    EXPECT_EQ(info.SignatureCount, 99u);
}

}  // namespace
}  // namespace qnd
