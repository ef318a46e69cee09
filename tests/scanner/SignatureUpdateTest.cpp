#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "tests/scanner/InstalledComponentTest.h"

namespace qnd::test {
namespace {

// Both a failed and a successful run use this title: failure raises a notification under it,
// success resolves the one under it. The comparisons are exact, so its spelling of "Antivirus"
// matters.
constexpr char16_t kFailedTitle[] = u"Quendal Antivirus for Halvorn update failed";
constexpr char16_t kFailedText[] =
    u"Quendal AntiVirus for Halvorn failed to update, please check logs";
constexpr char16_t kCompletedText[] = u"Quendal AntiVirus for Halvorn update completed ok.";

struct UpdateFinished {
    uint32_t result;
    std::u16string text;
};

// The stream gives its fields in order, so the result has to be read before the text.
UpdateFinished FinishedOf(MessageStream message) {
    UpdateFinished finished{};
    finished.result = message.ReadUInt32();
    finished.text = message.ReadWideString();
    return finished;
}

// The status text in the statistics block of an update event.
std::u16string StatusTextOf(MessageStream message) {
    message.ReadUInt32();  // event type
    // Nine fields of eight bytes, 72 bytes in all, lie between the event type and the single byte
    // read next. A change to the block's layout has to be followed here, or the text is read from
    // the wrong place.
    for (int counter = 0; counter < 9; ++counter) {
        uint8_t bytes[8];
        message.ReadBytes(bytes, sizeof bytes);
    }
    message.ReadByte();
    for (int value = 0; value < 3; ++value) {
        message.ReadUInt32();
    }
    return message.ReadWideString();
}

// Gives the tests short names for the updater's control functions. In each call decltype supplies
// only the signature, while the string is the name looked up at run time, so the compiler does not
// notice when the two differ.
class SignatureUpdate : public InstalledComponentTest {
  protected:
    // The setting outlasts a run: passing kExportSucceeded for the same step takes the failure
    // back.
    void FailStep(StandInUpdaterStep step, ExportResult result) {
        Updater<decltype(&StandInUpdater_FailStep)>("StandInUpdater_FailStep")(step, result);
    }
    void BlockDownload() {
        Updater<decltype(&StandInUpdater_BlockDownload)>("StandInUpdater_BlockDownload")(true);
    }
    bool WaitUntilBlocked() {
        return Updater<decltype(&StandInUpdater_WaitUntilBlocked)>(
            "StandInUpdater_WaitUntilBlocked")(20000);
    }
    void ReleaseDownload() {
        Updater<decltype(&StandInUpdater_ReleaseDownload)>("StandInUpdater_ReleaseDownload")();
    }
    uint32_t UpdaterInitializations() {
        StandInUpdaterInitCall call{};
        Updater<decltype(&StandInUpdater_GetLastInitialize)>("StandInUpdater_GetLastInitialize")(
            &call);
        return call.Calls;
    }
    // Runs the scheduled task on the scheduler's thread and waits for it.
    void RunScheduledUpdate() { scheduler.Fire(scheduler.Tasks().at(0).id); }

    // Gives one list of texts per call to the entry, in the order of the log, so size() counts the
    // calls and back() is the latest.
    std::vector<std::vector<std::u16string>> Calls(const std::string& entry) {
        std::vector<std::vector<std::u16string>> calls;
        for (const HostCall& call : host.Log().Calls()) {
            if (call.entry == entry) {
                calls.push_back(call.texts);
            }
        }
        return calls;
    }
};

TEST_F(SignatureUpdate, InvalidBasesAreUpdatedAndTheEngineStartedAgain) {
    Install({.bases = false});
    Start();
    ASSERT_TRUE(WaitForMessages(102));
    const std::vector<uint16_t> codes = MessageCodes();
    const auto started = std::ranges::find(codes, 100);
    const auto finished = std::ranges::find(codes, 102);
    // The searches below run from started to finished, so a missing 100 has to end the test here.
    ASSERT_NE(started, codes.end());
    // Nothing may follow the closing message, the restarted engine's reports included.
    EXPECT_EQ(finished, codes.end() - 1);
    // The range leaves out finished itself and needs at least six progress messages to pass.
    EXPECT_GT(std::count(started, finished, 101), 5);
    // The restarted engine reports its databases and status before the run ends.
    EXPECT_NE(std::find(started, finished, 10), finished);
    EXPECT_EQ(FinishedOf(Last(102)).result, 0u);
    EXPECT_EQ(Last(103).ReadByte(), 1);
    MessageStream databases = Last(10);
    EXPECT_EQ(databases.ReadUInt32(), 4321u);
    EXPECT_TRUE(fs::exists(BasesFolder() / kStandInSignatureFileName));
    // Success resolves the notification under the failure title, although no failure was raised in
    // this test.
    EXPECT_EQ(Calls("Notification::Resolve"),
              (std::vector<std::vector<std::u16string>>{{kFailedTitle, kCompletedText}}));
    EXPECT_TRUE(Calls("Notification::Raise").empty());

    std::vector<std::u16string> statusTexts;
    for (const MessageStream& message : Messages()) {
        if (message.GetMessageCode() == 101) {
            statusTexts.push_back(StatusTextOf(message));
        }
    }
    EXPECT_EQ(statusTexts.front(), u"Updating...");
    EXPECT_NE(std::ranges::find(statusTexts, u"Downloading file: StandInBases.txt"),
              statusTexts.end());
}

TEST_F(SignatureUpdate, BasesStillInvalidAfterTheUpdateEndTheRunWithItsError) {
    Install({.bases = false});
    // The engine keeps rejecting its bases even after the update has delivered new ones, which
    // must not lead to an endless cycle of updates.
    Engine<decltype(&StandInEngine_ForceInitResult)>("StandInEngine_ForceInitResult")(
        kEngineInvalidBases);
    Start();
    ASSERT_TRUE(WaitForMessages(102));
    // Stopping comes before the counts, so that a second run or another engine start would already
    // show in them.
    host.Stop();
    EXPECT_EQ(FinishedOf(Last(102)).result, kEngineInvalidBases);
    EXPECT_EQ(UpdaterInitializations(), 1u);
    EXPECT_EQ(CountOf(100), 1u);
    StandInEngineInitCall init{};
    Engine<decltype(&StandInEngine_GetLastInit)>("StandInEngine_GetLastInit")(&init);
    // One initialisation at the start and one after the update; the second failure does not set
    // off another run.
    EXPECT_EQ(init.Calls, 2u);
    EXPECT_TRUE(Calls("Notification::Resolve").empty());
}

TEST_F(SignatureUpdate, CurrentBasesNeedNoUpdate) {
    Install({.bases = true});
    // Makes the installed signature file identical to the source, so the updater finds nothing
    // newer. Without overwrite_existing, copy_file would fail on a file that is already there.
    fs::copy_file(SourceFolder() / kStandInSignatureFileName,
                  BasesFolder() / kStandInSignatureFileName, fs::copy_options::overwrite_existing);
    Start();
    RunScheduledUpdate();
    // No wait is needed before this, because RunScheduledUpdate returns only after the task has
    // run.
    const UpdateFinished finished = FinishedOf(Last(102));
    EXPECT_EQ(finished.result, 10u);
    EXPECT_EQ(finished.text, u"No update required");
    EXPECT_TRUE(Logged(kLogTrace, u"Nothing to update"));
    // Finding nothing to update counts as success here: result 10 resolves the notification just
    // as result 0 does.
    EXPECT_EQ(Calls("Notification::Resolve").size(), 1u);
    EXPECT_TRUE(Calls("Notification::Raise").empty());
}

TEST_F(SignatureUpdate, TheRecordHandedToTheUpdater) {
    // The proxy values go into the store before the component is installed and started, so they
    // are present when the run prepares the updater.
    store.PutDword(u"Quendal AV for Halvorn\\Scan Settings\\Proxy Settings", u"UseProxy", 1);
    store.PutDword(u"Quendal AV for Halvorn\\Scan Settings\\Proxy Settings", u"ProxyPort", 3128);
    Install({.bases = true});
    Start();
    RunScheduledUpdate();
    StandInUpdaterInitCall call{};
    Updater<decltype(&StandInUpdater_GetLastInitialize)>("StandInUpdater_GetLastInitialize")(&call);
    EXPECT_EQ(call.Zero, 0u);
    EXPECT_EQ(call.One, 1u);
    // The updater works in the Bin folder beside the component, and the log line checked below has
    // to name the same path.
    EXPECT_EQ(std::u16string(call.Folder), Native(ComponentPath().parent_path() / "Bin"));
    EXPECT_TRUE(
        Logged(kLogNotable, u"Setting target platform for updater to kernel:i386;user:i386"));
    EXPECT_TRUE(Logged(kLogTrace, u"Initialising Updater SDK, DB path " +
                                      Native(ComponentPath().parent_path() / "Bin")));
}

TEST_F(SignatureUpdate, UpdaterLogLinesAreWrittenAsText) {
    Install({.bases = true});
    Start();
    RunScheduledUpdate();
    bool logged = false;
    for (const LoggingFake::Line& line : logging.Lines()) {
        // All the fields must match on one and the same line. The percent sign matters: a
        // printf-style writer would take "% d" in "100% done" as a conversion and change the text.
        logged = logged ||
                 (line.entry == "WriteA" && line.category == u"update" && line.level == kLogTrace &&
                  line.flag == 1 && line.message == u"Update finished: 100% done");
    }
    EXPECT_TRUE(logged);
}

// One step of the updater made to fail, with the effects expected on the console, in the log and
// in the notifications.
struct FailureCase {
    const char* label;
    StandInUpdaterStep step;
    // What the step is told to return; it differs from the run's own result where the run survives
    // the failure.
    ExportResult failure;
    ExportResult result;  // what message 102 carries
    // May hold the placeholder %BIN%, since the folder is known only after installation.
    std::u16string logLine;
    bool raised;
};

TEST_F(SignatureUpdate, ScriptedFailuresReachTheConsoleAndTheLog) {
    // Failing to set the log callback is the one case that leaves the run successful: it is
    // logged, but 102 carries 0 and no notification is raised. A failing uninitialisation, in
    // contrast, fails the run even though the earlier steps worked.
    const FailureCase cases[] = {
        {"initialisation", StandInUpdaterStep::Initialize, kExportFailed, kExportFailed,
         u"Initialising Updater SDK failed, DB path %BIN%, result 80004005", true},
        {"log callback", StandInUpdaterStep::SetLogCallback, kExportFailed, 0,
         u"Setting updater log callback failed, result 80004005", false},
        {"download", StandInUpdaterStep::Download, kExportUnexpected, kExportUnexpected,
         u"Update failed, result 8000FFFF", true},
        {"copy", StandInUpdaterStep::CopyToTemp, kExportFileNotFound, kExportFileNotFound,
         u"Update failed, result 80070002", true},
        {"uninitialisation", StandInUpdaterStep::Uninitialize, kExportAborted, kExportAborted,
         u"Uninitialising Updater SDK failed, result 80004004", true},
    };
    Install({.bases = true});
    Start();
    const std::u16string binFolder = Native(ComponentPath().parent_path() / "Bin");
    size_t raised = 0;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        // With the file gone the updater has work to do in each round. The log callback case
        // completes its update, so removing the file once before the loop would not be enough.
        fs::remove(BasesFolder() / kStandInSignatureFileName);
        FailStep(c.step, c.failure);
        RunScheduledUpdate();
        // Takes the failure back, so that the next case meets only its own.
        FailStep(c.step, kExportSucceeded);
        EXPECT_EQ(FinishedOf(Last(102)).result, c.result);
        std::u16string line = c.logLine;
        if (const size_t at = line.find(u"%BIN%"); at != std::u16string::npos) {
            // Five is the length of "%BIN%".
            line.replace(at, 5, binFolder);
        }
        EXPECT_TRUE(Logged(kLogError, line)) << WideToUtf8(line);
        // The log of calls keeps growing over the loop, so the expected count is a running total:
        // 1, 1, 2, 3, 4 for the five cases.
        raised += c.raised ? 1 : 0;
        ASSERT_EQ(Calls("Notification::Raise").size(), raised);
        if (c.raised) {
            EXPECT_EQ(Calls("Notification::Raise").back(),
                      (std::vector<std::u16string>{kFailedTitle, kFailedText, u""}));
        }
    }
}

TEST_F(SignatureUpdate, AnErrorActionStopsTheDownloadAtItsNextPoll) {
    Install({.bases = true});
    Start();
    fs::remove(BasesFolder() / kStandInSignatureFileName);
    // Set before the run, because RunScheduledUpdate returns only when the run is over; the
    // download then meets the action when it polls.
    Updater<decltype(&StandInUpdater_SendAction)>("StandInUpdater_SendAction")(41);
    RunScheduledUpdate();
    EXPECT_EQ(FinishedOf(Last(102)).result, kExportAborted);
    EXPECT_FALSE(fs::exists(BasesFolder() / kStandInSignatureFileName));
    EXPECT_EQ(Calls("Notification::Raise").size(), 1u);
}

TEST_F(SignatureUpdate, TwoRequestsAtOnceRunOneUpdate) {
    Install({.bases = true});
    Start();
    fs::remove(BasesFolder() / kStandInSignatureFileName);
    // Holding the download keeps the first run open for as long as the other requests need to
    // arrive.
    BlockDownload();
    // The odd capitals show that the action's name is matched without regard to case.
    statistics.RunAction(u"uPdAtE");
    // Until the download is known to be held, the run may still be sending progress, and the count
    // taken next would not stay fixed.
    ASSERT_TRUE(WaitUntilBlocked());
    const size_t sentBefore = communications.Sends().size();
    RunScheduledUpdate();  // returns at once: a run is going on
    statistics.RunAction(u"Updates");
    EXPECT_EQ(communications.Sends().size(), sentBefore);
    EXPECT_TRUE(Calls("Notification::Raise").empty());
    ReleaseDownload();
    ASSERT_TRUE(WaitForMessages(102));
    host.Stop();
    // Counted after stop, so a request that had merely been postponed would show as a second run.
    EXPECT_EQ(CountOf(100), 1u);
    EXPECT_EQ(CountOf(102), 1u);
    EXPECT_EQ(UpdaterInitializations(), 1u);
}

TEST_F(SignatureUpdate, StopEndsAHeldDownloadAndReleasesBothLibrariesOnceTheRunEnded) {
    Install({.bases = true});
    Start();
    fs::remove(BasesFolder() / kStandInSignatureFileName);
    BlockDownload();
    statistics.RunAction(u"Update");
    ASSERT_TRUE(WaitUntilBlocked());
    // The test lets go of its own handles first, since they could keep a library loaded and spoil
    // the IsLoaded checks below.
    CloseStandIns();
    // The download is never released: only stop's request at the updater's poll ends it.
    auto stopped = std::async(std::launch::async, [this] { return host.Stop(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(stopped.get(), 0u);
    // The closing message is already there when stop returns, so stop waited for the run to end.
    ASSERT_EQ(CountOf(102), 1u);
    EXPECT_EQ(FinishedOf(Last(102)).result, kExportAborted);
    EXPECT_TRUE(
        Logged(kLogNotable, u"Update cancelled: the component is stopping (result 80004004)"));
    EXPECT_FALSE(IsLoaded(UpdaterPath()));
    EXPECT_FALSE(IsLoaded(EnginePath()));
}

TEST_F(SignatureUpdate, StopGivesUpOnAnUpdaterThatNeverReturnsAndKeepsItLoaded) {
    Install({.bases = true});
    Start();
    fs::remove(BasesFolder() / kStandInSignatureFileName);
    BlockDownload();
    Updater<decltype(&StandInUpdater_IgnoreStopWhileHeld)>("StandInUpdater_IgnoreStopWhileHeld")(
        true);
    statistics.RunAction(u"Update");
    ASSERT_TRUE(WaitUntilBlocked());
    // Looked up before CloseStandIns and called after stop. The pointer is still valid then only
    // because the updater stays loaded.
    const auto release =
        Updater<decltype(&StandInUpdater_ReleaseDownload)>("StandInUpdater_ReleaseDownload");
    CloseStandIns();
    auto stopped = std::async(std::launch::async, [this] { return host.Stop(); });
    // The limit leaves ample room beyond the 10 seconds stop itself waits for the update.
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(40)), std::future_status::ready);
    EXPECT_EQ(stopped.get(), 0u);
    EXPECT_TRUE(
        Logged(kLogError, u"The update did not stop within 10 seconds: the updater stays loaded"));
    // The run is still inside the updater, which therefore stays; the engine has gone.
    EXPECT_TRUE(IsLoaded(UpdaterPath()));
    EXPECT_FALSE(IsLoaded(EnginePath()));
    EXPECT_EQ(CountOf(102), 0u);
    // Lets the held run finish, so that its thread is not left inside the updater; its closing
    // message still arrives after stop has returned.
    release();
    ASSERT_TRUE(WaitForMessages(102));
}

}  // namespace
}  // namespace qnd::test
