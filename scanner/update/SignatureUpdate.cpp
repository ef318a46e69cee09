// One signature update run through the updater library, and the entries through which the
// scheduled task, the statistics action, a console and the engine start start it.
#include <exception>

#include "framework/host/ModuleState.h"
#include "framework/host/Notification.h"
#include "interfaces/engine/EngineInterface.h"
#include "protocol/ScanTexts.h"
#include "scanner/PluginEntry.h"
#include "scanner/ScanPlugin.h"
#include "scanner/engine/UpdaterLibrary.h"
#include "scanner/link/ConsoleRights.h"
#include "scanner/link/EngineBroadcasts.h"
#include "scanner/update/UpdaterJournal.h"
#include "scanner/update/UpdaterRunSettings.h"

namespace qnd {
namespace {

enum UpdateString : uint32_t {
    kUpdateFailedTitle = 54,
    kUpdateFailedText = 57,
    kUpdateCompletedText = 58,
};

}  // namespace

bool ScanPlugin::RunUpdate() {
    // Declared first so that it is destroyed last: the activity counts this run until FinishUpdate
    // is done, and a Close that waits for the runs cannot return before that.
    const UpdateActivityVisit visit(updateActivity_);
    if (!visit.Entered()) {
        Log(kLogWarning, u"Update not started: the component is stopping");
        // True here means that there is no failure to report, not that an update took place;
        // RunUpdateJob would otherwise raise the failure notification. The same holds for a run
        // that is already in progress, below.
        return true;
    }
    if (!BeginUpdate()) {
        return true;
    }
    // Lives outside the try block so that the catch can still send whatever DownloadUpdate had put
    // into it.
    UpdateResultNotice notice;
    bool completed = false;
    try {
        completed = DownloadUpdate(notice);
    } catch (...) {
        // Without this an exception would leave Running set, and BeginUpdate would refuse every
        // later run.
        FinishUpdate(notice);
        throw;
    }
    FinishUpdate(notice);
    return completed;
}

bool ScanPlugin::BeginUpdate() {
    {
        const WriteLockGuard lock(settingsLock_);
        // The test and the setting of Running share one write lock, so of two callers arriving
        // together one gets false and leaves the other's progress alone.
        if (update_.Running) {
            return false;
        }
        update_.Running = true;
        update_.FirstProgress = 0;
        update_.SecondProgress = 0;
        update_.StatusText = u"Updating...";
        // A cancel that arrived while no run was active has left Stop set, and the first poll
        // would end this run at once. Stopping is left as it is.
        runFlags_.Stop = false;
    }
    BroadcastUpdateStarted();
    return true;
}

bool ScanPlugin::DownloadUpdate(UpdateResultNotice& notice) {
    // A copy, so that basePath stays valid for the whole run without holding the lock.
    const EngineConfiguration folders = ConfigurationCopy();
    const char16_t* basePath = folders.BasePath.c_str();
    // The updater keeps the record's address until it is uninitialised, below.
    UpdaterRunSettings settings;
    Log(kLogTrace, u"Initialising Updater SDK, DB path %s", basePath);
    // The updater gets the record's address while the record is still zeroed; Fill writes into the
    // same record further down, before DoDownload.
    const ExportResult initialized =
        UpdaterLibrary::InitializeExW(settings.Record(), ReceiveUpdaterJournal, basePath);
    if (initialized != kExportSucceeded) {
        Log(kLogError, u"Initialising Updater SDK failed, DB path %s, result %08X", basePath,
            initialized);
        notice.Result = initialized;
        SetStatusText(u"Cannot initialize updater");
        return false;
    }
    Log(kLogTrace, u"Setting updater log callback");
    // A missing log callback costs only the updater's log lines, so the run goes on.
    if (const ExportResult logged = UpdaterLibrary::SetLogCallback(ReceiveUpdaterLog)) {
        Log(kLogError, u"Setting updater log callback failed, result %08X", logged);
    }
    const bool bin64 = HasBin64Folder();
    {
        // Covers the copying of the proxy settings and ends before DoDownload. The journal
        // callback takes the write lock on the updater's thread, so a download made under this
        // lock would block against its own events.
        const ReadLockGuard lock(settingsLock_);
        settings.Fill(folders, settings_.Proxy, bin64);
    }
    Log(kLogNotable, u"Setting target platform for updater to %s", UpdaterTargetPlatform(bin64));

    Log(kLogTrace, u"Commencing update");
    const ExportResult downloaded = UpdaterLibrary::DoDownload();
    // Counts as success: the code goes on to the uninitialisation and the engine check, and the
    // result and text set here stay in the notice unless one of those fails.
    if (downloaded == kUpdaterNothingToUpdate) {
        Log(kLogTrace, u"Nothing to update");
        notice.Result = downloaded;
        notice.Text = u"No update required";
    } else if (downloaded != kExportSucceeded) {
        if (IsStopping()) {
            Log(kLogNotable, u"Update cancelled: the component is stopping (result %08X)",
                downloaded);
            SetStatusText(u"Update cancelled");
        } else {
            Log(kLogError, u"Update failed, result %08X", downloaded);
        }
        // The result is dropped on purpose of the notice, which reports why the download ended.
        UpdaterLibrary::Uninitialize();
        notice.Result = downloaded;
        return false;
    }
    Log(kLogTrace, u"Uninitialising Updater SDK");
    // A failure here replaces an earlier "No update required", hence the cleared text.
    if (const ExportResult uninitialized = UpdaterLibrary::Uninitialize()) {
        Log(kLogError, u"Uninitialising Updater SDK failed, result %08X", uninitialized);
        notice.Result = uninitialized;
        notice.Text.clear();
        return false;
    }

    bool engineReady = false;
    {
        const ReadLockGuard lock(settingsLock_);
        engineReady = engineReady_;
    }
    // An engine that is already running is not started again. Of the outcomes of a start, only
    // invalid bases turn the finished download into a failed update. The flag was copied first so
    // that StartEngine runs without the lock.
    if (!engineReady && StartEngine(InvalidBasesAction::Report) == EngineStart::InvalidBases) {
        notice.Result = kEngineInvalidBases;
        notice.Text.clear();
        return false;
    }
    // Uses the title under which RunUpdateJob raises its failure, so a completed run settles the
    // notification of an earlier failed one.
    Notification::Resolve(LoadResourceCString(kUpdateFailedTitle).c_str(),
                          LoadResourceCString(kUpdateCompletedText).c_str());
    return true;
}

// Takes the lock itself; code that already holds it, such as AnswerPoll, reads the flag directly.
bool ScanPlugin::IsStopping() {
    const ReadLockGuard lock(settingsLock_);
    return runFlags_.Stopping;
}

void ScanPlugin::FinishUpdate(UpdateResultNotice& notice) {
    // Sent while Running is still set, so no second run can announce its start ahead of this
    // result.
    notice.Broadcast();
    EndUpdate();
}

// Leaves StatusText and LastAction alone, so the statistics go on showing how the last run ended.
// ErrorCode may stay too, as AnswerPoll reads it only while Error is set.
void ScanPlugin::EndUpdate() {
    const WriteLockGuard lock(settingsLock_);
    update_.Running = false;
    update_.FirstProgress = 0;
    update_.SecondProgress = 0;
    runFlags_.Stop = false;
    runFlags_.Error = false;
}

void ScanPlugin::RunUpdateJob() {
    if (!RunUpdate()) {
        Notification::Raise(LoadResourceCString(kUpdateFailedTitle).c_str(),
                            LoadResourceCString(kUpdateFailedText).c_str(), u"");
    }
}

// True says that the thread was started, not how the update ended. The module state is set inside
// the lambda because the guard has to be on the thread that does the work.
bool ScanPlugin::StartUpdateThread(UpdateFailure failure) {
    return updateActivity_.StartThread([this, failure] {
        const ModuleStateGuard moduleState(EngineModule());
        try {
            if (failure == UpdateFailure::Raised) {
                RunUpdateJob();
            } else {
                RunUpdate();
            }
        } catch (...) {
            // An exception that left the thread's function would terminate the process.
            Log(kLogError, u"The update thread failed with an exception");
        }
    });
}

// The right is checked first, so a connection without it starts no thread. False can also mean
// that the activity is closed.
bool ScanPlugin::RequestUpdate(ConnectionId connection) {
    return ConnectionHoldsRight(connection, kStartUpdateRight) && StartUpdateThread();
}

// Only leaves a request: the download ends when the updater next polls and AnswerPoll returns 0.
// The text is set here because DownloadUpdate writes it only when the component is stopping.
void ScanPlugin::CancelUpdate() {
    const WriteLockGuard lock(settingsLock_);
    runFlags_.Stop = true;
    update_.StatusText = u"Update cancelled";
}

}  // namespace qnd
