// The exported names of the stand-in updater: those the binding binds and the control exports.
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "framework/util/NativePath.h"
#include "outside/common/RecordedText.h"
#include "outside/common/WholeFile.h"
#include "outside/engine/StandInEngine.h"
#include "outside/updater/StandInUpdater.h"
#include "protocol/UpdaterEventType.h"

#define QND_EXPORT extern "C" __attribute__((visibility("default")))

namespace qnd {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kSignatureFileNameW = u"StandInBases.txt";
// Compares only the lengths, so a renaming that keeps the length must be made in both constants by
// hand.
static_assert(kSignatureFileNameW.size() == kStandInSignatureFileName.size());

// What one download works with, taken when it starts.
struct DownloadPlan {
    // Not null once Run has the plan, because Download refuses to start without a journal.
    UpdaterJournalCallback Journal = nullptr;
    UpdaterLogCallback Log = nullptr;
    // The full path of the file to fetch; its last component also names the copies in the other
    // two folders.
    fs::path Source;
    fs::path TempFolder;
    fs::path DatabaseFolder;
    // Zero means that no extra action is reported.
    uint32_t Action = 0;
    // For this field and the next, kExportSucceeded means that the step is really carried out
    // instead of failing on request.
    ExportResult CopyFailure = kExportSucceeded;
    ExportResult InstallFailure = kExportSucceeded;
    bool Block = false;
    bool HoldIgnoresStop = false;
};

// Keeps what the host set up and what the test control asked for, both under mutex_. Download
// copies all of it into a DownloadPlan, so calls made during a download change only the next one,
// except Release, which acts on the running one. The journal and log callbacks run without the
// lock held and may therefore call back into this class.
class Updater {
  public:
    ExportResult InitializeEx(const StandInUpdaterInitCall& call) {
        std::lock_guard lock(mutex_);
        // The whole record is replaced below, so the running count is carried over it. The call is
        // recorded before any check, so refused calls count too: one refused and one accepted call
        // leave Calls at 2.
        const uint32_t calls = lastInitialize_.Calls + 1;
        lastInitialize_ = call;
        lastInitialize_.Calls = calls;
        if (const ExportResult failure = Failure(StandInUpdaterStep::Initialize)) {
            return failure;
        }
        // Returns before anything is stored, so the settings and journal of an earlier successful
        // call stay in force.
        if (call.Settings == nullptr || call.Journal == nullptr) {
            return kExportInvalidArgument;
        }
        // Only the pointer is kept. The settings must outlive it, since Download reads the folder
        // names through it each time.
        settings_ = call.Settings;
        journal_ = call.Journal;
        return kExportSucceeded;
    }

    ExportResult Uninitialize() {
        std::lock_guard lock(mutex_);
        // A requested failure leaves the settings and callbacks in place, as if the call had not
        // been made.
        if (const ExportResult failure = Failure(StandInUpdaterStep::Uninitialize)) {
            return failure;
        }
        // Download now returns kExportUnexpected until the next successful InitializeEx. The
        // source folder, requested failures, action and hold switches are not reset.
        settings_ = nullptr;
        journal_ = nullptr;
        log_ = nullptr;
        return kExportSucceeded;
    }

    ExportResult SetLog(UpdaterLogCallback log) {
        std::lock_guard lock(mutex_);
        if (const ExportResult failure = Failure(StandInUpdaterStep::SetLogCallback)) {
            return failure;
        }
        log_ = log;
        return kExportSucceeded;
    }

    ExportResult SetJournal(UpdaterJournalCallback journal) {
        std::lock_guard lock(mutex_);
        // Null is accepted here, and Download then refuses to run.
        journal_ = journal;
        return kExportSucceeded;
    }

    // Runs the download on a thread of its own and waits for it.
    ExportResult Download() {
        // Filled under the lock but used after it is released, hence the optional outside the
        // inner block.
        std::optional<DownloadPlan> plan;
        {
            std::lock_guard lock(mutex_);
            // A failure requested for this step returns before the thread starts, so the journal
            // receives nothing.
            if (const ExportResult failure = Failure(StandInUpdaterStep::Download)) {
                return failure;
            }
            if (settings_ == nullptr || journal_ == nullptr || settings_->TempFolder == nullptr ||
                settings_->DatabaseFolder == nullptr) {
                return kExportUnexpected;
            }
            // The values are positional and must follow the field order of DownloadPlan. The two
            // neighbouring ExportResult values, and likewise the two flags, could be swapped
            // without a compile error.
            plan = DownloadPlan{journal_,
                                log_,
                                sourceFolder_ / std::string(kStandInSignatureFileName),
                                ToNativePath(settings_->TempFolder),
                                ToNativePath(settings_->DatabaseFolder),
                                action_,
                                Failure(StandInUpdaterStep::CopyToTemp),
                                Failure(StandInUpdaterStep::Install),
                                block_,
                                holdIgnoresStop_};
            // Forgets the previous hold. A Release made before this point has no effect, while one
            // made after it counts even if the download has not reached its hold yet.
            blocked_ = false;
            released_ = false;
        }
        ExportResult result = kExportFailed;
        // Started and joined without mutex_: HoldUntilReleased takes it on the worker thread, so
        // keeping it here would deadlock. The join also makes the result readable without a lock.
        std::thread worker([&] { result = Run(*plan); });
        worker.join();
        return result;
    }

    void SetSourceFolder(const char* folder) {
        std::lock_guard lock(mutex_);
        // A path must not be built from a null pointer, so null is stored as an empty path.
        sourceFolder_ = folder != nullptr ? folder : "";
    }

    void FailStep(StandInUpdaterStep step, ExportResult result) {
        std::lock_guard lock(mutex_);
        // The result stays in force for every later use of the step until another one is stored.
        // at() throws for a step outside the array.
        failures_.at(static_cast<size_t>(step)) = result;
    }

    void SendAction(uint32_t code) {
        std::lock_guard lock(mutex_);
        action_ = code;
    }

    void Block(bool block) {
        std::lock_guard lock(mutex_);
        block_ = block;
    }

    void IgnoreStopWhileHeld(bool ignore) {
        std::lock_guard lock(mutex_);
        holdIgnoresStop_ = ignore;
    }

    bool WaitUntilBlocked(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        // The predicate is tested before waiting, so a hold that began earlier is seen at once.
        // The result is false when the time runs out first. The flag stays set after the release,
        // until the next Download clears it.
        return changed_.wait_for(lock, timeout, [this] { return blocked_; });
    }

    void Release() {
        // Notified under the lock: the released download may end the updater's life, and with
        // it the condition variable, as soon as it can take the lock.
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    StandInUpdaterInitCall LastInitialize() {
        std::lock_guard lock(mutex_);
        return lastInitialize_;
    }

  private:
    // Needs mutex_ held.
    ExportResult Failure(StandInUpdaterStep step) const {
        return failures_.at(static_cast<size_t>(step));
    }

    // The download itself, on the updater's thread.
    ExportResult Run(const DownloadPlan& plan) {
        // The record lives only for the duration of the call, so the callback must not keep its
        // address. The callback's answer is returned, but only polls make use of it.
        const auto journal = [&](uint32_t type, uint32_t value, const char16_t* text = u"") {
            const UpdaterJournalRecord record{value, text};
            return plan.Journal(type, &record);
        };
        const auto log = [&](const char* text) {
            if (plan.Log != nullptr) {
                plan.Log(text);
            }
        };
        const char16_t* fileName = kSignatureFileNameW.data();
        // Gives the requested and the real failures the same closing records, and returns the
        // result so that a step can report and leave in one statement.
        const auto fail = [&](ExportResult result) {
            journal(kUpdaterEventAction, kUpdaterActionComponentNotUpdated, fileName);
            journal(kUpdaterEventUpdateResult, result);
            log("Update failed");
            return result;
        };

        log("Update started: 0% done");
        journal(kUpdaterEventSecondProgress, 1);
        journal(kUpdaterEventAction, kUpdaterActionGeneratingFileList);
        journal(kUpdaterEventProgress, 0);
        if (plan.Action != 0) {
            journal(kUpdaterEventAction, plan.Action);
        }
        // An answer of 0 means stop. This poll obeys it even when HoldIgnoresStop is set, which
        // affects only polls made during the hold.
        if (journal(kUpdaterEventPoll, 0) == 0) {
            log("Update stopped");
            return kExportAborted;
        }
        const auto poll = [&] {
            const uint32_t answer = journal(kUpdaterEventPoll, 0);
            // The callback has still been called, so the host sees the polling go on; only its
            // answer is replaced.
            return plan.HoldIgnoresStop ? 1 : answer;
        };
        if (plan.Block && !HoldUntilReleased(poll)) {
            log("Update stopped");
            return kExportAborted;
        }
        // This content is compared and then written to both folders, so a change to the source
        // during the download cannot make the two copies differ.
        const std::optional<std::string> source = ReadWholeFile(plan.Source);
        if (!source) {
            return fail(kExportFileNotFound);
        }
        const fs::path installed = plan.DatabaseFolder / plan.Source.filename();
        const std::optional<std::string> current = ReadWholeFile(installed);
        // An installed file that cannot be read gives an empty optional, which never equals the
        // source that is present here. It therefore leads to an installation.
        if (current == source) {
            journal(kUpdaterEventSecondProgress, 0);
            journal(kUpdaterEventUpdateResult, kUpdaterResultNothingToUpdate);
            log("Nothing to update: 100% current");
            return kUpdaterNothingToUpdate;
        }

        journal(kUpdaterEventAction, kUpdaterActionDownloading, fileName);
        const fs::path downloaded = plan.TempFolder / plan.Source.filename();
        // Tested after the downloading record, so the host sees the step begin before it fails.
        if (plan.CopyFailure != kExportSucceeded) {
            return fail(plan.CopyFailure);
        }
        if (!WriteFile(downloaded, *source)) {
            return fail(kExportFailed);
        }
        journal(kUpdaterEventAction, kUpdaterActionFileDownloaded, fileName);
        journal(kUpdaterEventProgress, 50);
        // A stop here leaves the fetched copy in the temporary folder and the database folder
        // untouched.
        if (journal(kUpdaterEventPoll, 0) == 0) {
            log("Update stopped");
            return kExportAborted;
        }

        journal(kUpdaterEventAction, kUpdaterActionInstalling);
        if (plan.InstallFailure != kExportSucceeded) {
            return fail(plan.InstallFailure);
        }
        // Written from memory and not moved from the temporary folder, so the fetched copy stays
        // there.
        if (!WriteFile(installed, *source)) {
            return fail(kExportFailed);
        }
        journal(kUpdaterEventAction,
                current ? kUpdaterActionFileUpdated : kUpdaterActionNewFileInstalled, fileName);
        journal(kUpdaterEventProgress, 100);
        journal(kUpdaterEventSecondProgress, 0);
        journal(kUpdaterEventUpdateResult, 0);
        log("Update finished: 100% done");
        return kExportSucceeded;
    }

    // Holds the download until released, polling as a download in progress does; false when a
    // poll answered stop.
    template <typename Poll>
    bool HoldUntilReleased(Poll poll) {
        constexpr std::chrono::milliseconds kPollInterval{10};
        std::unique_lock lock(mutex_);
        // Set and notified under the lock, so WaitUntilBlocked cannot miss the change between its
        // test and its wait.
        blocked_ = true;
        changed_.notify_all();
        // Wakes at once on a release; otherwise the wait ends after 10 ms with false and the body
        // polls once.
        while (!changed_.wait_for(lock, kPollInterval, [this] { return released_; })) {
            // The callback runs unlocked, so it may call Release or other members without
            // deadlock.
            lock.unlock();
            const uint32_t answer = poll();
            lock.lock();
            // A stop wins over a release that arrived during the same poll.
            if (answer == 0) {
                return false;
            }
        }
        return true;
    }

    // Writes beside the target, then renames, so that a reader never sees half a file.
    static bool WriteFile(const fs::path& path, const std::string& content) {
        std::error_code error;
        // A failure here is not tested, because opening the file below then fails as well.
        fs::create_directories(path.parent_path(), error);
        fs::path partial = path;
        // The suffix is appended to the whole name: "a.txt" becomes "a.txt.partial".
        partial += ".partial";
        {
            std::ofstream file(partial, std::ios::binary | std::ios::trunc);
            // The flush belongs to the test, since a full disk may show only when buffered bytes
            // are written out. The enclosing block closes the file before the rename.
            if (!file.write(content.data(), static_cast<std::streamsize>(content.size())) ||
                !file.flush()) {
                fs::remove(partial, error);
                return false;
            }
        }
        fs::rename(partial, path, error);
        // The rename resets the error code on success, so nothing from create_directories remains
        // in it.
        return !error;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    UpdaterSettings* settings_ = nullptr;
    UpdaterJournalCallback journal_ = nullptr;
    UpdaterLogCallback log_ = nullptr;
    fs::path sourceFolder_;
    std::array<ExportResult, static_cast<size_t>(StandInUpdaterStep::Count)> failures_{};
    uint32_t action_ = 0;
    bool block_ = false;
    bool holdIgnoresStop_ = false;
    bool blocked_ = false;
    bool released_ = false;
    StandInUpdaterInitCall lastInitialize_{};
};

Updater& TheUpdater() {
    // Built on first use, with the language guarding against two threads doing so at once, and
    // shared by all the exports.
    static Updater updater;
    return updater;
}

}  // namespace
}  // namespace qnd

using namespace qnd;

QND_EXPORT ExportResult QND_HOSTCALL InitializeExW(UpdaterSettings* settings, uint32_t zero,
                                                   UpdaterJournalCallback journal,
                                                   const char16_t* folder, uint32_t one) {
    // The count given here does not matter, because InitializeEx puts its own in its place.
    StandInUpdaterInitCall call{0, settings, zero, journal, {}, one};
    CopyRecordedText(folder, call.Folder);
    return TheUpdater().InitializeEx(call);
}

QND_EXPORT ExportResult QND_HOSTCALL Uninitialize() {
    return TheUpdater().Uninitialize();
}

QND_EXPORT ExportResult QND_HOSTCALL DoDownload() {
    return TheUpdater().Download();
}

QND_EXPORT ExportResult QND_HOSTCALL SetLogCallback(UpdaterLogCallback log) {
    return TheUpdater().SetLog(log);
}

QND_EXPORT ExportResult QND_HOSTCALL SetJournalCallback(UpdaterJournalCallback journal) {
    return TheUpdater().SetJournal(journal);
}

// The exports the plug-in binds but never calls.
QND_EXPORT ExportResult QND_HOSTCALL InitializeW(UpdaterArgument, UpdaterArgument, UpdaterArgument,
                                                 UpdaterArgument) {
    return kExportNotImplemented;
}

QND_EXPORT ExportResult QND_HOSTCALL GetUpdateDateW(UpdaterArgument, UpdaterArgument,
                                                    UpdaterArgument, UpdaterArgument) {
    return kExportNotImplemented;
}

QND_EXPORT ExportResult QND_HOSTCALL GetBlackListFilesW(UpdaterArgument, UpdaterArgument,
                                                        UpdaterArgument) {
    return kExportNotImplemented;
}

QND_EXPORT ExportResult QND_HOSTCALL GetErrorDescriptionW(UpdaterArgument, UpdaterArgument,
                                                          UpdaterArgument) {
    return kExportNotImplemented;
}

QND_EXPORT ExportResult QND_HOSTCALL CheckLocalFiles(UpdaterArgument) {
    return kExportNotImplemented;
}

// A test build leaves this one out to show that an incomplete updater is never bound.
#ifndef QND_STANDIN_UPDATER_INCOMPLETE
QND_EXPORT ExportResult QND_HOSTCALL GetCurrentVersion(UpdaterArgument) {
    return kExportNotImplemented;
}
#endif

QND_EXPORT void StandInUpdater_SetSourceFolder(const char* folder) {
    TheUpdater().SetSourceFolder(folder);
}

QND_EXPORT void StandInUpdater_FailStep(StandInUpdaterStep step, ExportResult result) {
    TheUpdater().FailStep(step, result);
}

QND_EXPORT void StandInUpdater_SendAction(uint32_t code) {
    TheUpdater().SendAction(code);
}

QND_EXPORT void StandInUpdater_BlockDownload(bool block) {
    TheUpdater().Block(block);
}

QND_EXPORT void StandInUpdater_IgnoreStopWhileHeld(bool ignore) {
    TheUpdater().IgnoreStopWhileHeld(ignore);
}

QND_EXPORT bool StandInUpdater_WaitUntilBlocked(uint32_t milliseconds) {
    // Must not be called on the thread that is inside DoDownload or from its callbacks: a callback
    // that waits here keeps the download from reaching its hold.
    return TheUpdater().WaitUntilBlocked(std::chrono::milliseconds(milliseconds));
}

QND_EXPORT void StandInUpdater_ReleaseDownload() {
    TheUpdater().Release();
}

// The caller provides the target, which must not be null; it receives a copy taken under the lock.
QND_EXPORT void StandInUpdater_GetLastInitialize(StandInUpdaterInitCall* call) {
    *call = TheUpdater().LastInitialize();
}
