#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

#include "framework/util/SystemTime.h"
#include "outside/host/ConsolePeer.h"
#include "protocol/ConsoleMessageCode.h"
#include "tests/scanner/InstalledComponentTest.h"

namespace qnd::test {
namespace {

struct EngineStatus {
    uint8_t loaded;
    uint8_t ready;
    uint8_t updaterLoaded;
    bool operator==(const EngineStatus&) const = default;
};

// Reads three bytes in the order they lie in the message, so the reads must not be reordered. The
// stream is taken by value, which leaves the caller's object untouched.
EngineStatus StatusOf(MessageStream message) {
    EngineStatus status{};
    status.loaded = message.ReadByte();
    status.ready = message.ReadByte();
    status.updaterLoaded = message.ReadByte();
    return status;
}

// The message holds the record count first, then 16 bytes of date. The expected date is fixed at
// 2024-05-06 07:08:09, so only the count varies between callers.
void ExpectDatabaseInfo(MessageStream message, uint32_t count) {
    EXPECT_EQ(message.ReadUInt32(), count);
    std::array<uint8_t, 16> bytes{};
    message.ReadBytes(bytes.data(), 16);
    const SystemTime date = SystemTime::FromBytes(bytes);
    EXPECT_EQ(date.year, 2024);
    EXPECT_EQ(date.month, 5);
    EXPECT_EQ(date.dayOfWeek, 1);  // a Monday: the date was normalised
    EXPECT_EQ(date.day, 6);
    EXPECT_EQ(date.hour, 7);
    EXPECT_EQ(date.minute, 8);
    EXPECT_EQ(date.second, 9);
}

using EngineStart = InstalledComponentTest;

TEST_F(EngineStart, ValidBasesMakeTheEngineReadyAndReachTheConsole) {
    Install({.bases = true});
    Start();
    // The whole list is compared, so an additional message or the reverse order fails too.
    EXPECT_EQ(MessageCodes(), (std::vector<uint16_t>{10, 103}));
    ExpectDatabaseInfo(Last(10), 1234);
    EXPECT_EQ(StatusOf(Last(103)), (EngineStatus{1, 1, 1}));
    EXPECT_TRUE(Logged(kLogTrace, u"Engine version 8.1.2.3"));

    StandInEngineInitCall init{};
    // The function is looked up in the loaded engine by its name; decltype on the declaration
    // supplies the matching signature, so name and type must be changed together.
    Engine<decltype(&StandInEngine_GetLastInit)>("StandInEngine_GetLastInit")(&init);
    EXPECT_EQ(init.Calls, 1u);
    EXPECT_EQ(std::u16string(init.DatabaseFolder), Native(BasesFolder()));
    EXPECT_EQ(init.Flags, 5u);
    EXPECT_EQ(init.EngineCount, 1u);
    EXPECT_EQ(init.ThreadCount, 10u);
    EXPECT_EQ(init.MinusOne, -1);
    EXPECT_EQ(init.One, 1u);
    EXPECT_EQ(init.InitializedValue, 1u);
    EXPECT_EQ(CountOf(100), 0u);
}

TEST_F(EngineStart, HeuristicScanningAndTheBin64FolderSetTheFlags) {
    store.PutDword(u"Quendal AV for Halvorn\\Scan Settings", u"UseHeuristicScanning", 1);
    fs::create_directories(ComponentPath().parent_path() / "Bin64");
    Install({.bases = true});
    Start();
    StandInEngineInitCall init{};
    Engine<decltype(&StandInEngine_GetLastInit)>("StandInEngine_GetLastInit")(&init);
    // That is 0x26, where the start without the setting and the Bin64 folder gave 5.
    EXPECT_EQ(init.Flags, 6u | 0x20u);
    EXPECT_TRUE(Logged(kLogNotable, u"Initialising 64bit scanning engine: DB path: " +
                                        Native(BasesFolder()) + u", engines: 1, threads: 10"));
}

TEST_F(EngineStart, MissingBasesFolderIsCreated) {
    Install({.updater = false});
    Start();
    EXPECT_TRUE(fs::is_directory(BasesFolder()));
    EXPECT_TRUE(Logged(kLogWarning,
                       u"DB path " + Native(BasesFolder()) + u" does not exist - creating folder"));
}

TEST_F(EngineStart, InvalidBasesWithoutUpdaterLeaveTheEngineLoaded) {
    Install({.updater = false, .bases = false});
    Start();
    EXPECT_TRUE(Logged(kLogError, u"DB path " + Native(BasesFolder()) +
                                      u" does not contain valid bases, but update not available"));
    // Without valid bases there is no database information to send, so 103 goes out alone, with
    // loaded set and ready clear.
    EXPECT_EQ(MessageCodes(), (std::vector<uint16_t>{103}));
    EXPECT_EQ(StatusOf(Last(103)), (EngineStatus{1, 0, 0}));
    EXPECT_TRUE(Logged(kLogError, u"Loading Updater SDK failed, base path " +
                                      Native(ComponentPath().parent_path() / "Bin")));
}

TEST_F(EngineStart, MissingEngineLibraryIsLoggedWithTheSystemError) {
    Install({.bases = true});
    fs::remove(EnginePath());
    CloseStandIns();
    Start();
    const std::u16string prefix = u"Loading SDK failed, base path " +
                                  Native(ComponentPath().parent_path() / "Bin") + u", error ";
    // The system's error number is not fixed here: a line counts when it has the prefix and does
    // not end in a bare 0, which would mean the error was lost.
    bool logged = false;
    for (const LoggingFake::Line& line : logging.Lines()) {
        logged = logged || (line.level == kLogError && line.message.starts_with(prefix) &&
                            line.message != prefix + u"0");
    }
    EXPECT_TRUE(logged);
    // The updater is still reported as loaded, so a failed engine load does not keep it from
    // loading.
    EXPECT_EQ(StatusOf(Last(103)), (EngineStatus{0, 0, 1}));
}

TEST_F(EngineStart, OtherInitialisationFailuresReleaseTheEngine) {
    Install({.bases = true});
    // The result has to be forced before Start, which makes the initialise call. It appears in the
    // log as hexadecimal digits without a 0x prefix.
    Engine<decltype(&StandInEngine_ForceInitResult)>("StandInEngine_ForceInitResult")(
        kExportFailed);
    Start();
    EXPECT_TRUE(Logged(kLogError, u"Initialising SDK failed, DB path " + Native(BasesFolder()) +
                                      u", result 80004005"));
    EXPECT_EQ(StatusOf(Last(103)), (EngineStatus{0, 0, 1}));
}

TEST_F(EngineStart, ChangedBasesAreReadAgainAndOtherEventsIgnored) {
    Install({.bases = true});
    Start();
    const auto emit = Engine<decltype(&StandInEngine_EmitEvent)>("StandInEngine_EmitEvent");
    // Start has already sent one message 10. Event 600 and a scan result without a context leave
    // the count at 1, and only the changed bases raise it to 2. All three are answered with 0.
    EXPECT_EQ(emit(600, 0, 0, 0, 0, nullptr), 0u);
    EXPECT_EQ(emit(kEngineEventScanResult, 0, 0, 0, 0, nullptr), 0u);
    EXPECT_EQ(CountOf(10), 1u);
    EXPECT_EQ(emit(kEngineEventBasesChanged, 0, 0, 0, 0, nullptr), 0u);
    EXPECT_EQ(CountOf(10), 2u);
}

TEST_F(EngineStart, ChangedBasesAreTakenOnAnEngineThreadWhileAConsoleReadsThem) {
    Install({.bases = true});
    Start();
    constexpr ConnectionId kViewer = 8;
    constexpr int kRounds = 50;
    const UserHandle user = udb.AddUser(u"viewer", u"S-1-5-21-9");
    permissions.Grant(user, 0);
    communications.SetUser(kViewer, user);
    ConsolePeer viewer(host, communications, kViewer);
    ASSERT_TRUE(viewer.Connect(user));
    const auto reload = Engine<decltype(&StandInEngine_ReloadBases)>("StandInEngine_ReloadBases");
    // The reloads run on this thread while the test's own thread sends statistics requests, so the
    // base data is replaced and requested at the same time.
    std::thread engineThread([&] {
        for (int round = 0; round < kRounds; ++round) {
            EXPECT_EQ(reload(), kExportSucceeded);
        }
    });
    MessageStream statisticsRequest;
    statisticsRequest.SetMessageCode(kMessageStatisticsRequest);
    for (int round = 0; round < kRounds; ++round) {
        EXPECT_EQ(viewer.Send(statisticsRequest), 1);
    }
    // Joined before counting, so that all reloads are done: 50 rounds and the message from Start
    // make 51.
    engineThread.join();
    EXPECT_EQ(CountOf(10), kRounds + 1u);
}

TEST_F(EngineStart, StopShutsTheEngineDownAndReleasesBothLibraries) {
    Install({.bases = true});
    Start();
    // A library stays mapped while any handle to it is open, so the test's own must go first or
    // the checks below would see them instead of the component's.
    CloseStandIns();
    EXPECT_EQ(host.Stop(), 0u);
    EXPECT_FALSE(IsLoaded(EnginePath()));
    EXPECT_FALSE(IsLoaded(UpdaterPath()));
}

}  // namespace
}  // namespace qnd::test
