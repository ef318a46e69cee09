// Starting and stopping the outside engine and loading the updater, under the engine-control
// lock.
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "framework/util/FolderTree.h"
#include "framework/util/PathChecks.h"
#include "framework/util/StringFormat.h"
#include "platform/LocaleDateFormat.h"
#include "scanner/EngineEvents.h"
#include "scanner/ScanPlugin.h"
#include "scanner/engine/EngineLibrary.h"
#include "scanner/engine/UpdaterLibrary.h"
#include "scanner/link/EngineBroadcasts.h"

namespace qnd {
namespace {

constexpr uint32_t kLocaleNoUserOverride = 0x80000000;

// How long stop waits for an update run, and for the engine calls in flight before it logs that
// it waits and before it gives up and leaves the library loaded.
constexpr std::chrono::seconds kUpdateStopBound{10};
// This one second is part of the ten-second bound below: StopEngineLocked waits 1 second, logs,
// then waits the remaining 9.
constexpr std::chrono::seconds kEngineCallsNotice{1};
constexpr std::chrono::seconds kEngineCallsBound{10};

// errno keeps only the last error of the calling thread. The callers read it as an argument of the
// log call that directly follows the failed step, before another library call can replace it.
uint32_t SystemErrorCode() {
    return static_cast<uint32_t>(errno);
}

// With High16 this splits a packed pair: 0x00050002 gives 5 from High16 and 2 from Low16.
uint16_t Low16(uint32_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}

uint16_t High16(uint32_t value) {
    return static_cast<uint16_t>(value >> 16);
}

}  // namespace

// The updater is loaded before the engine is started because a start that meets invalid bases
// looks at updaterLoaded_ to decide whether it can begin an update. Parts that are already up are
// skipped, so a repeated call is harmless to them.
void ScanPlugin::StartEngineAndUpdater() {
    const std::lock_guard control(engineControl_);
    if (!updaterLoaded_) {
        updaterLoaded_ = LoadUpdater();
    }
    if (!engineReady_) {
        StartEngineLocked(InvalidBasesAction::StartUpdate);
    }
    BroadcastEngineStatus();
}

// Takes the engine-control lock for the whole start, so that starts and the engine part of Stop
// exclude each other. The status is broadcast whatever the outcome was.
ScanPlugin::EngineStart ScanPlugin::StartEngine(InvalidBasesAction onInvalidBases) {
    const std::lock_guard control(engineControl_);
    const EngineStart start = StartEngineLocked(onInvalidBases);
    BroadcastEngineStatus();
    return start;
}

ScanPlugin::EngineStart ScanPlugin::StartEngineLocked(InvalidBasesAction onInvalidBases) {
    // An update that outlived the stop must not bring the engine back.
    if (engineStopped_) {
        return EngineStart::Failed;
    }
    const EngineConfiguration folders = ConfigurationCopy();
    if (!engineLoaded_ && !LoadEngineLibrary(folders)) {
        return EngineStart::Failed;
    }
    const bool bin64 = HasBin64Folder();
    uint32_t flags = bin64 ? kEngineInitialize64Bit : kEngineInitialize32Bit;
    {
        const ReadLockGuard lock(settingsLock_);
        if (settings_.Options.UseHeuristicScanning) {
            flags |= kEngineInitializeHeuristic;
        }
    }
    Log(kLogNotable, u"Initialising %dbit scanning engine: DB path: %s, engines: %u, threads: %u",
        bin64 ? 64 : 32, folders.DBPath.c_str(), folders.ScanEngines, folders.ScanThreads);
    const ExportResult result =
        EngineLibrary::Initialize(folders.DBPath.c_str(), flags, folders.ScanEngines,
                                  folders.ScanThreads, EngineScanEventCallback);
    if (result == kEngineInvalidBases) {
        return OnInvalidBases(folders, onInvalidBases);
    }
    if (result != kExportSucceeded) {
        Log(kLogError, u"Initialising SDK failed, DB path %s, result %08X", folders.DBPath.c_str(),
            result);
        EngineLibrary::Unload();
        const WriteLockGuard lock(settingsLock_);
        engineLoaded_ = false;
        engineReady_ = false;
        return EngineStart::Failed;
    }
    {
        const WriteLockGuard lock(settingsLock_);
        engineReady_ = true;
        update_.StatusText = u"Engine Ready";
    }
    EngineLibrary::Initialized();
    ReadBasesInfo();
    return EngineStart::Ready;
}

// Makes sure the databases folder exists, loads the library and notes its version. A version that
// cannot be read is no failure; engineVersion_ then keeps its former value.
bool ScanPlugin::LoadEngineLibrary(const EngineConfiguration& folders) {
    const char16_t* databases = folders.DBPath.c_str();
    Log(kLogTrace, u"Checking bases folder, path %s", databases);
    if (!FolderExists(folders.DBPath)) {
        Log(kLogWarning, u"DB path %s does not exist - creating folder", databases);
        if (!CreateFolderTree(folders.DBPath)) {
            Log(kLogError, u"DB path %s does not exist, but could not create folder (error %u)",
                databases, SystemErrorCode());
            return false;
        }
    }
    Log(kLogTrace, u"Loading SDK, base path %s", folders.BasePath.c_str());
    if (EngineLibrary::Load(folders.BasePath.c_str()) == 0) {
        Log(kLogError, u"Loading SDK failed, base path %s, error %u", folders.BasePath.c_str(),
            SystemErrorCode());
        return false;
    }
    uint32_t high = 0;
    uint32_t low = 0;
    if (EngineLibrary::GetVersion(&high, &low) == kExportSucceeded) {
        std::u16string version;
        FormatStringW(version, u"%u.%u.%u.%u", High16(high), Low16(high), High16(low), Low16(low));
        Log(kLogTrace, u"Engine version %s", version.c_str());
        const WriteLockGuard lock(settingsLock_);
        engineVersion_ = std::move(version);
    }
    engineLoaded_ = true;
    return true;
}

// Tells of the missing databases and, with StartUpdate, sets off an update if the updater is
// loaded. With Report no update is started, so a start that follows an update cannot lead into an
// endless round of updates. The answer is InvalidBases in every case, even when an update was
// begun.
ScanPlugin::EngineStart ScanPlugin::OnInvalidBases(const EngineConfiguration& folders,
                                                   InvalidBasesAction onInvalidBases) {
    const char16_t* databases = folders.DBPath.c_str();
    if (onInvalidBases == InvalidBasesAction::Report) {
        Log(kLogError, u"DB path %s still does not contain valid bases after the update",
            databases);
        SetStatusText(u"Invalid bases, cannot update, scanning will not be available");
        return EngineStart::InvalidBases;
    }
    if (updaterLoaded_) {
        Log(kLogWarning, u"DB path %s does not contain valid bases, starting update", databases);
        SetStatusText(u"Invalid bases, starting update");
        // Without the failure notification: the status text and the log tell of it.
        if (!StartUpdateThread(UpdateFailure::NotRaised)) {
            Log(kLogWarning, u"The update for invalid bases was not started: stopping");
        }
    } else {
        Log(kLogError, u"DB path %s does not contain valid bases, but update not available",
            databases);
        SetStatusText(u"Invalid bases, cannot update, scanning will not be available");
    }
    return EngineStart::InvalidBases;
}

// Copies the engine's figures into the component's own record, stores them first and then
// broadcasts them. On failure nothing is stored or sent, so the former figures stay.
bool ScanPlugin::ReadBasesInfo() {
    EngineBasesInfo info{};
    if (EngineLibrary::GetBasesInfo(&info) != kExportSucceeded) {
        Log(kLogWarning, u"Failed to retrieve bases info");
        return false;
    }
    DatabaseInfo databases;
    databases.SignatureCount = info.SignatureCount;
    databases.BasesDate.year = Low16(info.Year);
    databases.BasesDate.month = Low16(info.Month);
    databases.BasesDate.day = Low16(info.Day);
    databases.BasesDate.hour = Low16(info.Hour);
    databases.BasesDate.minute = Low16(info.Minute);
    databases.BasesDate.second = Low16(info.Second);
    databases.BasesDate.Normalize();
    SetDatabaseInfo(databases.SignatureCount, databases.BasesDate);
    const std::u16string date =
        databases.BasesDate.FormatDateTimeW(kDateShortDate, kLocaleNoUserOverride);
    Log(kLogTrace, u"Bases info retrieved, %u signatures, updated %s", databases.SignatureCount,
        date.c_str());
    BroadcastDatabaseInfo(databases);
    return true;
}

bool ScanPlugin::LoadUpdater() {
    const std::u16string folder = ConfigurationCopy().UpdatePath;
    Log(kLogTrace, u"Loading Updater SDK, base path %s", folder.c_str());
    if (!UpdaterLibrary::Load(folder)) {
        Log(kLogError, u"Loading Updater SDK failed, base path %s", folder.c_str());
        return false;
    }
    return true;
}

// The order matters: the flag goes up, updates are closed and waited for, then the engine stops,
// and the updater is released last. The wait comes before engineControl_ is taken, since an update
// that restarts the engine needs that lock to finish.
void ScanPlugin::Stop() {
    {
        const WriteLockGuard lock(settingsLock_);
        runFlags_.Stopping = true;
    }
    // No update may be left running in the updater released below.
    const bool updateEnded = updateActivity_.Close(kUpdateStopBound);
    if (!updateEnded) {
        Log(kLogError, u"The update did not stop within %u seconds: the updater stays loaded",
            static_cast<uint32_t>(kUpdateStopBound.count()));
    }
    const std::lock_guard control(engineControl_);
    // Set under the control lock, so a start that was waiting for the lock finds it and fails
    // instead of loading the engine again.
    engineStopped_ = true;
    StopEngineLocked();
    // An update still running executes code of the updater library, which therefore must not be
    // unloaded under it.
    if (updateEnded) {
        UpdaterLibrary::Unload();
    }
}

// The caller holds engineControl_. New calls are shut out first, so the number in flight can only
// fall while Shutdown and the waits run.
void ScanPlugin::StopEngineLocked() {
    EngineLibrary::CloseCalls();
    EngineLibrary::Shutdown();
    if (!EngineLibrary::WaitForCalls(kEngineCallsNotice)) {
        Log(kLogWarning, u"Waiting for %u engine calls to return before the engine is released",
            EngineLibrary::CallsInFlight());
        if (!EngineLibrary::WaitForCalls(kEngineCallsBound - kEngineCallsNotice)) {
            Log(kLogError, u"%u engine calls did not return: the engine library stays loaded",
                EngineLibrary::CallsInFlight());
            // Calls are still inside the library: unloading it now would take away the code they
            // return to.
            return;
        }
    }
    EngineLibrary::Unload();
}

EngineConfiguration ScanPlugin::ConfigurationCopy() {
    const ReadLockGuard lock(settingsLock_);
    return configuration_;
}

// Takes the write lock itself, so it is not for callers that hold settingsLock_; StartEngineLocked
// sets the text directly where it already has the lock.
void ScanPlugin::SetStatusText(std::u16string text) {
    const WriteLockGuard lock(settingsLock_);
    update_.StatusText = std::move(text);
}

}  // namespace qnd
