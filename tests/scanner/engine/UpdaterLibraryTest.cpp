// The updater binding, and the stand-in updater loaded and called through it.
#include "outside/engine/StandInEngine.h"
#include "scanner/engine/UpdaterLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "outside/updater/StandInUpdater.h"
#include "protocol/UpdaterEventType.h"
#include "tests/support/StandInFixture.h"

namespace qnd {
namespace {

const std::string kBases = StandInBasesText(10, "2024-01-01 00:00:00");
const std::string kNewerBases = StandInBasesText(20, "2024-02-01 00:00:00");

// Null and zero arguments are fine here: with no library bound, the binding answers by itself and
// no updater code sees them.
void ExpectNothingBound() {
    UpdaterSettings settings{};
    EXPECT_EQ(UpdaterLibrary::InitializeExW(&settings, nullptr, u"/"), kExportNotImplemented);
    EXPECT_EQ(UpdaterLibrary::InitializeW(0, 0, 0, 0), kExportNotImplemented);
    EXPECT_EQ(UpdaterLibrary::SetLogCallback(nullptr), kExportNotImplemented);
    EXPECT_EQ(UpdaterLibrary::SetJournalCallback(nullptr), kExportNotImplemented);
    EXPECT_EQ(UpdaterLibrary::DoDownload(), kExportNotImplemented);
    EXPECT_EQ(UpdaterLibrary::Uninitialize(), kExportNotImplemented);
    EXPECT_EQ(UpdaterLibrary::GetCurrentVersion(0), kExportNotImplemented);
}

TEST(UpdaterLibrary, LoadsTheStandInByFullPathAndCountsItsUsers) {
    ExpectNothingBound();
    ASSERT_TRUE(UpdaterLibrary::Load(Wide(kUpdaterFolder) + u"\\"));
    // The folder does not exist; a load while the library is bound succeeds without using it and
    // raises the count to 2.
    EXPECT_TRUE(UpdaterLibrary::Load(u"/ignored/while/loaded"));
    EXPECT_EQ(UpdaterLibrary::LoadCount(), 2u);
    // Setting a null log callback works without an initialise, which makes it a handy probe for
    // whether the library is bound.
    EXPECT_EQ(UpdaterLibrary::SetLogCallback(nullptr), kExportSucceeded);
    EXPECT_TRUE(UpdaterLibrary::Unload());
    EXPECT_EQ(UpdaterLibrary::SetLogCallback(nullptr), kExportSucceeded);
    EXPECT_TRUE(UpdaterLibrary::Unload());
    EXPECT_FALSE(IsLoaded(kUpdaterFolder + "/Marnikit.so"));
    ExpectNothingBound();
    // The count is already 0, so one more unload is refused instead of wrapping round.
    EXPECT_FALSE(UpdaterLibrary::Unload());
}

TEST(UpdaterLibrary, RefusesAnIncompleteLibraryAndFoldersThatGiveNoFullPath) {
    EXPECT_FALSE(UpdaterLibrary::Load(Wide(kIncompleteUpdaterFolder)));
    // A refused load must not leave the library behind, since no user is counted who could unload
    // it.
    EXPECT_FALSE(IsLoaded(kIncompleteUpdaterFolder + "/Marnikit.so"));
    struct Case {
        std::u16string folder;
        int error;
    };
    // The last two folders show that the limit covers the whole path. The first is long by itself,
    // 1 + 254 = 255; the second has just 248 characters and fails because the separator and the 11
    // of "Marnikit.so" bring it to 260.
    const std::vector<Case> cases = {
        {u"", EINVAL},
        {u"Bin", EINVAL},
        {u"/" + std::u16string(254, u'd'), ENAMETOOLONG},  // 255 characters
        {u"/" + std::u16string(247, u'd'), ENAMETOOLONG},  // 248 + 1 + 11 = 260
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the code found afterwards was set by this load and not by
        // the one before.
        errno = 0;
        EXPECT_FALSE(UpdaterLibrary::Load(c.folder)) << c.folder.size();
        EXPECT_EQ(errno, c.error) << c.folder.size();
    }
    EXPECT_EQ(UpdaterLibrary::LoadCount(), 0u);
    ExpectNothingBound();
}

// Owns its text, so an entry stays valid after the callback has returned, whatever the updater
// does with its record.
struct JournalEntry {
    uint32_t Type;
    uint32_t Value;
    std::u16string Text;
    // The thread the callback ran on, kept so that a test can compare it with its own.
    std::thread::id Thread;
};

// What the updater reported, and the answer it gets to its polls.
class Journal {
  public:
    // The callbacks are plain functions without a context argument, so they can reach their
    // journal only through a static instance. It outlives the single test, which is why SetUp
    // clears it.
    static Journal& Instance() {
        static Journal journal;
        return journal;
    }

    // Runs on the updater's thread while a test may be reading or changing the answer, hence the
    // lock.
    static uint32_t QND_HOSTCALL Record(uint32_t type, const UpdaterJournalRecord* record) {
        Journal& journal = Instance();
        std::lock_guard lock(journal.mutex_);
        // Text may be null and is then stored as an empty string, as building a string from null
        // is undefined.
        journal.entries_.push_back({type, record->Value,
                                    record->Text != nullptr ? record->Text : u"",
                                    std::this_thread::get_id()});
        // Only a poll gets the scripted answer, where 0 asks the updater to stop; other events are
        // answered with 1.
        return type == kUpdaterEventPoll ? journal.pollAnswer_ : 1;
    }

    static uint32_t QND_HOSTCALL Log(const char* text) {
        Journal& journal = Instance();
        std::lock_guard lock(journal.mutex_);
        journal.logLines_.emplace_back(text);
        return 0;
    }

    // Changes the answer and keeps the entries, so it can be used in the middle of a run.
    void AnswerPolls(uint32_t pollAnswer) {
        std::lock_guard lock(mutex_);
        pollAnswer_ = pollAnswer;
    }

    // Also resets the poll answer: a plain Clear() goes back to 1 and so undoes an earlier
    // AnswerPolls(0).
    void Clear(uint32_t pollAnswer = 1) {
        std::lock_guard lock(mutex_);
        entries_.clear();
        logLines_.clear();
        pollAnswer_ = pollAnswer;
    }

    // Hands out a copy made under the lock, so the caller can walk it while the updater goes on
    // reporting.
    std::vector<JournalEntry> Entries() {
        std::lock_guard lock(mutex_);
        return entries_;
    }

    std::vector<std::string> LogLines() {
        std::lock_guard lock(mutex_);
        return logLines_;
    }

    // Goes through Entries() and takes no lock itself, because std::mutex is not recursive and
    // locking it twice on one thread is undefined.
    bool Has(uint32_t type, uint32_t value) {
        for (const JournalEntry& entry : Entries()) {
            if (entry.Type == type && entry.Value == value) {
                return true;
            }
        }
        return false;
    }

  private:
    std::mutex mutex_;
    std::vector<JournalEntry> entries_;
    std::vector<std::string> logLines_;
    uint32_t pollAnswer_ = 1;
};

class StandInUpdaterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal_.Clear();
        ASSERT_TRUE(UpdaterLibrary::Load(Wide(kUpdaterFolder)));
        WriteWholeFile(Source(), kBases);
        QND_UPDATER_CONTROL(StandInUpdater_SetSourceFolder)(source_.Path().c_str());
        // The temp folder is given with a backslash, while Downloaded() looks in bases_/Temp, so
        // the updater has to translate the separator.
        tempFolder_ = Wide(bases_.Path().string()) + u"\\Temp";
        databaseFolder_ = Wide(bases_.Path().string());
        // The settings hold bare pointers into the two strings. Assigning to either string after
        // this point could leave them dangling.
        settings_.TempFolder = tempFolder_.c_str();
        settings_.DatabaseFolder = databaseFolder_.c_str();
    }

    // TearDown runs before the members are destroyed, so this user's load is released while the
    // strings and folders named in the settings still exist. It also runs when SetUp failed, where
    // an unload with nothing loaded is harmless.
    void TearDown() override { UpdaterLibrary::Unload(); }

    std::filesystem::path Source() const { return source_.Path() / "StandInBases.txt"; }
    std::filesystem::path Installed() const { return bases_.Path() / "StandInBases.txt"; }
    std::filesystem::path Downloaded() const { return bases_.Path() / "Temp" / "StandInBases.txt"; }

    // One run as the plug-in makes it: initialise, log callback, download, uninitialise.
    ExportResult Run() {
        const ExportResult initialized =
            UpdaterLibrary::InitializeExW(&settings_, &Journal::Record, u"/opt/qnd");
        // After a failed initialise the run ends at once, without a download or an Uninitialize.
        if (initialized != kExportSucceeded) {
            return initialized;
        }
        // A failure here is kept for later and does not stop the run, so the download still takes
        // place and the files are installed.
        const ExportResult logging = UpdaterLibrary::SetLogCallback(&Journal::Log);
        const ExportResult downloaded = UpdaterLibrary::DoDownload();
        const ExportResult uninitialized = UpdaterLibrary::Uninitialize();
        if (logging != kExportSucceeded) {
            return logging;
        }
        // The earliest failure wins: log callback, then download, then uninitialise. If the
        // download gives 0x80070005 and Uninitialize succeeds, the run returns 0x80070005.
        return downloaded != kExportSucceeded ? downloaded : uninitialized;
    }

    Journal& journal_ = Journal::Instance();
    ScratchFolder source_;
    ScratchFolder bases_;
    std::u16string tempFolder_;
    std::u16string databaseFolder_;
    UpdaterSettings settings_{};
};

TEST_F(StandInUpdaterTest, CopiesTheSignatureFileAndReportsItOnItsOwnThread) {
    ASSERT_EQ(Run(), kExportSucceeded);
    EXPECT_EQ(ReadWholeFile(Installed()), kBases);
    EXPECT_EQ(ReadWholeFile(Downloaded()), kBases);

    StandInUpdaterInitCall call{};
    QND_UPDATER_CONTROL(StandInUpdater_GetLastInitialize)(&call);
    // Compares addresses: the settings must reach the updater as the caller's own object, not as a
    // copy.
    EXPECT_EQ(call.Settings, &settings_);
    EXPECT_EQ(call.Journal, &Journal::Record);
    EXPECT_EQ(std::u16string(call.Folder), u"/opt/qnd");
    EXPECT_EQ(call.One, 1u);

    const std::vector<JournalEntry> entries = journal_.Entries();
    ASSERT_FALSE(entries.empty());
    // Run() was called on this thread, so entries from another thread show that the updater
    // reports from a worker of its own.
    for (const JournalEntry& entry : entries) {
        EXPECT_NE(entry.Thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(journal_.Has(kUpdaterEventAction, kUpdaterActionGeneratingFileList));
    EXPECT_TRUE(journal_.Has(kUpdaterEventAction, kUpdaterActionDownloading));
    EXPECT_TRUE(journal_.Has(kUpdaterEventAction, kUpdaterActionFileDownloaded));
    EXPECT_TRUE(journal_.Has(kUpdaterEventAction, kUpdaterActionNewFileInstalled));
    EXPECT_TRUE(journal_.Has(kUpdaterEventProgress, 100));
    EXPECT_TRUE(journal_.Has(kUpdaterEventPoll, 0));
    // The result event closes the run: nothing may be reported after it, and its value is 0 on
    // success.
    EXPECT_EQ(entries.back().Type, kUpdaterEventUpdateResult);
    EXPECT_EQ(entries.back().Value, 0u);
    for (const JournalEntry& entry : entries) {
        if (entry.Value == kUpdaterActionDownloading) {
            EXPECT_EQ(entry.Text, u"StandInBases.txt");
        }
    }
    EXPECT_FALSE(journal_.LogLines().empty());
}

TEST_F(StandInUpdaterTest, AnUnchangedSourceNeedsNoUpdateAndAChangedOneUpdatesTheFile) {
    ASSERT_EQ(Run(), kExportSucceeded);
    // Without this, the download event of the first run would still be there and the EXPECT_FALSE
    // below would fail.
    journal_.Clear();
    // An unchanged source is told apart from success by the return value as well as by the result
    // event.
    EXPECT_EQ(Run(), kUpdaterNothingToUpdate);
    EXPECT_TRUE(journal_.Has(kUpdaterEventUpdateResult, kUpdaterResultNothingToUpdate));
    EXPECT_FALSE(journal_.Has(kUpdaterEventAction, kUpdaterActionDownloading));

    WriteWholeFile(Source(), kNewerBases);
    journal_.Clear();
    ASSERT_EQ(Run(), kExportSucceeded);
    EXPECT_EQ(ReadWholeFile(Installed()), kNewerBases);
    // The first run reported a new file; now the installed one is already there, so the event is
    // an update.
    EXPECT_TRUE(journal_.Has(kUpdaterEventAction, kUpdaterActionFileUpdated));
}

TEST_F(StandInUpdaterTest, EachScriptedFailureEndsTheRunWithItsCodeAndKeepsTheOldBases) {
    constexpr ExportResult kCode = 0x80070005;
    const std::vector<StandInUpdaterStep> steps = {
        StandInUpdaterStep::Initialize, StandInUpdaterStep::SetLogCallback,
        StandInUpdaterStep::Download,   StandInUpdaterStep::CopyToTemp,
        StandInUpdaterStep::Install,    StandInUpdaterStep::Uninitialize};
    // Text that neither source produces, so any write to the installed file shows up in the
    // comparison.
    WriteWholeFile(Installed(), "old bases");
    for (StandInUpdaterStep step : steps) {
        const auto number = static_cast<uint32_t>(step);
        QND_UPDATER_CONTROL(StandInUpdater_FailStep)(step, kCode);
        EXPECT_EQ(Run(), kCode) << number;
        // Scripting success for the step removes its failure again, so the next round fails at its
        // own step alone.
        QND_UPDATER_CONTROL(StandInUpdater_FailStep)(step, kExportSucceeded);
        // These two failures do not prevent the installation: Run() carries on after a failed log
        // callback, and Uninitialize comes after the file is in place. The old text is put back so
        // that the next round again has something to replace.
        if (step != StandInUpdaterStep::SetLogCallback &&
            step != StandInUpdaterStep::Uninitialize) {
            EXPECT_EQ(ReadWholeFile(Installed()), "old bases") << number;
        } else {
            WriteWholeFile(Installed(), "old bases");
        }
    }
    // Drops the events of the loop, which failed at Install too and could otherwise satisfy the
    // checks below.
    journal_.Clear();
    QND_UPDATER_CONTROL(StandInUpdater_FailStep)(StandInUpdaterStep::Install, kCode);
    EXPECT_EQ(Run(), kCode);
    EXPECT_TRUE(journal_.Has(kUpdaterEventAction, kUpdaterActionComponentNotUpdated));
    EXPECT_TRUE(journal_.Has(kUpdaterEventUpdateResult, kCode));
}

TEST_F(StandInUpdaterTest, APollAnsweredZeroStopsTheDownload) {
    QND_UPDATER_CONTROL(StandInUpdater_SendAction)(17);
    // Sets the answer to 0 while clearing, so the very first poll already tells the updater to
    // stop.
    journal_.Clear(0);
    EXPECT_EQ(Run(), kExportAborted);
    EXPECT_TRUE(journal_.Has(kUpdaterEventAction, 17));
    EXPECT_FALSE(std::filesystem::exists(Installed()));
}

TEST_F(StandInUpdaterTest, ABlockedDownloadWaitsUntilReleased) {
    // Set before the run starts, so the download cannot slip past the blocking point.
    QND_UPDATER_CONTROL(StandInUpdater_BlockDownload)(true);
    std::future<ExportResult> run = std::async(std::launch::async, [this] { return Run(); });
    ASSERT_TRUE(QND_UPDATER_CONTROL(StandInUpdater_WaitUntilBlocked)(10000));
    // Here the timeout is the expected outcome. The wait is short because a correct run stays
    // blocked until the release, however long the test waits.
    EXPECT_EQ(run.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_FALSE(std::filesystem::exists(Installed()));
    QND_UPDATER_CONTROL(StandInUpdater_ReleaseDownload)();
    EXPECT_EQ(run.get(), kExportSucceeded);
    EXPECT_EQ(ReadWholeFile(Installed()), kBases);
}

TEST_F(StandInUpdaterTest, AHeldDownloadPollsAndStopsWhenAPollAnswersStop) {
    QND_UPDATER_CONTROL(StandInUpdater_BlockDownload)(true);
    std::future<ExportResult> run = std::async(std::launch::async, [this] { return Run(); });
    ASSERT_TRUE(QND_UPDATER_CONTROL(StandInUpdater_WaitUntilBlocked)(10000));
    // The run began with the answer 1 and so reached the block. Switching to 0 now must end it
    // without a release, which shows that the updater keeps polling while it is held.
    journal_.AnswerPolls(0);
    ASSERT_EQ(run.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(run.get(), kExportAborted);
    EXPECT_FALSE(std::filesystem::exists(Installed()));
}

}  // namespace
}  // namespace qnd
