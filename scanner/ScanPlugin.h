// The single core object of the scanning component: its folders and engine values, flags,
// statistics, update state, the settings with the lock that guards them, the scan-queue slots
// and the log source.
//
// Where its members are defined:
//   ScanPlugin.cpp                     construction, scan activity, slots, log, bases
//   StartSequence.cpp                  Start and its steps
//   EngineLifecycle.cpp                engine and updater start and stop, Stop
//   ScanContextRegistry.cpp            the session contexts
//   settings/SettingsStorage.cpp       loading and saving the settings and the scan totals
//   statistics/StatisticsProvider.cpp  the statistics provider and block
//   update/SignatureUpdate.cpp         the update run, its thread and its requests
//   link/ConsoleMessages.cpp           console messages, and the state and settings sent
//   link/BlockPages.cpp                saving, deleting and unmapping block pages
//   link/EngineBroadcasts.cpp          the engine status to every console
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>

#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/DataConsumer.h"
#include "framework/host/Logging.h"
#include "framework/host/MessageStream.h"
#include "framework/host/PersistenceProvider.h"
#include "framework/host/UserRecord.h"
#include "framework/util/ReadWriteLock.h"
#include "framework/util/SystemTime.h"
#include "interfaces/engine/ExportResult.h"
#include "protocol/BlockPageList.h"
#include "protocol/DatabaseInfo.h"
#include "protocol/DetectionStatistics.h"
#include "protocol/EngineConfiguration.h"
#include "protocol/FullState.h"
#include "protocol/PluginSettings.h"
#include "protocol/StatisticsBlock.h"
#include "scanner/EndedSessionKeys.h"
#include "scanner/statistics/StatisticsCounters.h"
#include "scanner/update/UpdateActivity.h"

namespace qnd {

class HttpScanContext;
class Pop3ScanContext;
class ScanContext;
class SmtpScanContext;
class Value;

// What the console shows of the signature update.
struct UpdateState {
    bool Running = false;
    // The updater's last journal action or error code.
    uint32_t LastAction = 0;
    // Set by journal events 0 and 1.
    uint32_t FirstProgress = 0;
    uint32_t SecondProgress = 0;
    std::u16string StatusText = u"Ready";
};

// What the journal of the current update run has asked for. Guarded by the settings lock.
struct UpdateRunFlags {
    // The updater is to stop at its next poll.
    bool Stop = false;
    // The component is stopping: every poll from now on is answered stop. Never cleared.
    bool Stopping = false;
    // An error action came in; ErrorCode is its code.
    bool Error = false;
    uint32_t ErrorCode = 0;
};

// The result of an update run as the consoles receive it.
struct UpdateResultNotice {
    ExportResult Result = 0;
    std::u16string Text;

    // Sends it to every console and clears the text. Takes no lock.
    void Broadcast();
};

class ScanPlugin {
  public:
    static ScanPlugin& Instance();

    ScanPlugin(const ScanPlugin&) = delete;
    ScanPlugin& operator=(const ScanPlugin&) = delete;

    // Registers what the component offers the host and starts the updater and the engine.
    // Takes the settings lock for the queue values itself.
    void Start();
    // Asks a running update to stop and waits for it (bounded), then lets no new engine call in,
    // shuts the engine down and, once no call is inside, releases the engine library; the updater
    // is released when its run ended. Takes the settings write lock briefly, then the
    // engine-control lock.
    void Stop();

    // What an engine start does when the databases are invalid. Only the start sequence may start
    // an update for them; an update run that finds them still invalid reports it.
    enum class InvalidBasesAction { StartUpdate, Report };
    enum class EngineStart { Ready, InvalidBases, Failed };
    // Start step 11: the updater when it is not loaded, then the engine when it is not ready.
    // Takes the engine-control lock.
    void StartEngineAndUpdater();
    // Loads the engine library when needed and initialises the engine; tells every console the
    // engine status afterwards. Takes the engine-control lock, and the settings lock briefly.
    EngineStart StartEngine(InvalidBasesAction onInvalidBases);
    // Reads the signature count and date from the engine, keeps them and tells every console.
    // Takes the settings write lock briefly; runs on engine threads too.
    bool ReadBasesInfo();

    // Each takes the settings read lock; false while the engine is not ready.
    bool IsHttpScanActive();
    bool IsSmtpScanActive();
    bool IsQueueScanActive();
    bool IsPop3ScanActive();

    // Takes no lock: the folder is fixed at construction.
    bool HasBin64Folder() const;
    // Adds the names of the "*.html" files in the folder to the list's pages and makes the folder
    // the list's. Touches only the given list: a list inside the settings needs the caller to hold
    // the settings write lock.
    static void ScanBlockPageFolder(const std::u16string& folder, BlockPageList& list);

    // Bounded only when the queue was restricted at start; each takes no lock.
    void WaitScanSlot();
    void ReleaseScanSlot();

    // Whether stop has begun: it asks the update to end and cancels every scan. Takes the
    // settings read lock.
    bool IsStopping();
    // The same for a caller that holds the settings lock.
    bool IsStoppingLocked() const { return runFlags_.Stopping; }

    // A printf-style line through the component's log source. Takes no lock.
    void Log(uint32_t level, const char16_t* format, ...);

    // Takes the settings write lock.
    void LoadSettings();
    // Needs its caller to hold the settings write lock. The status of the last close, or that of
    // a failed root open.
    uint32_t SaveSettings();
    // Takes no lock: it writes only the three scan totals, read atomically.
    void SaveScanTotals();

    // Registers the provider, the nine counters and the "Update" action, and keeps the provider's
    // handle. Takes no lock.
    void RegisterStatisticsProvider();
    // The host's handle of the registered provider; 0 before. Takes no lock.
    StatisticsProviderHandle StatisticsProvider() const { return statisticsProvider_.load(); }
    // Counter changes go through the host and take no lock.
    void CountHttpScan() { counters_.Change(StatisticsCounter::HttpScans, 1); }
    void CountHttpInfected() { counters_.Change(StatisticsCounter::HttpInfected, 1); }
    void CountSmtpScan() { counters_.Change(StatisticsCounter::SmtpScans, 1); }
    void CountSmtpInfected() { counters_.Change(StatisticsCounter::SmtpInfected, 1); }
    void CountPop3Scan() { counters_.Change(StatisticsCounter::Pop3Scans, 1); }
    void CountPop3Infected() { counters_.Change(StatisticsCounter::Pop3Infected, 1); }
    void AddHttpInProgress(int64_t change) {
        counters_.Change(StatisticsCounter::HttpInProgress, change);
    }
    void AddSmtpInProgress(int64_t change) {
        counters_.Change(StatisticsCounter::SmtpInProgress, change);
    }
    void AddPop3InProgress(int64_t change) {
        counters_.Change(StatisticsCounter::Pop3InProgress, change);
    }
    StatisticsCounters& Counters() { return counters_; }

    // Who asks for a session's context: the filter at the session's start, or a script, which
    // must not bring back a session that has ended.
    enum class ContextOpener { SessionStart, Script };
    // The context of the session the host's session value names, registered on first use; no
    // reference is added for the caller. Null when the key is another filter's session, or when
    // a script names a session that has ended. Takes the settings write lock.
    HttpScanContext* OpenHttpScanContext(const Value& session, ContextOpener opener);
    SmtpScanContext* OpenSmtpScanContext(const Value& session, ContextOpener opener);
    Pop3ScanContext* OpenPop3ScanContext(const Value& session, ContextOpener opener);
    // Session end: detaches the context and drops the registry's reference, with those of the
    // continuations still waiting for it. Takes the settings write lock.
    void ReleaseScanContext(ScanContext* context);
    // Runs use on the registered context of the key, which cannot end meanwhile; false when the
    // key has none. Takes the settings read lock: use may change only the context's atomics.
    bool UseScanContext(uint32_t sessionKey, const std::function<void(ScanContext&)>& use);
    // The statistics block of the state, statistics and update-event messages. Needs its caller
    // to hold the settings lock, for reading at least.
    StatisticsBlock StatisticsNow() const;

    // One update run: true when it completed or another run was going on, false when it failed.
    // Called without the settings lock; takes it where it needs it.
    bool RunUpdate();
    // One signature update on the calling thread, with its failure notification. Neither entry
    // holds the settings lock when it is called; the run takes it where it needs it.
    void RunUpdateJob();
    // Whether a failed run raises the "update failed" notification.
    enum class UpdateFailure { Raised, NotRaised };
    // The run on a thread of its own; false when no thread was started (stopping). Nothing the
    // run raises leaves the thread.
    bool StartUpdateThread(UpdateFailure failure = UpdateFailure::Raised);
    // A console's request to update now: started on a thread of its own when the connection's
    // user holds the update right. True when it was started. Takes no lock.
    bool RequestUpdate(ConnectionId connection);
    // Makes the updater stop at its next poll. Takes the settings write lock.
    void CancelUpdate();
    // The journal of the current run. Needs its caller to hold the settings lock.
    UpdateRunFlags& RunFlags() { return runFlags_; }

    // Message 103 to every console. Takes the settings read lock.
    void BroadcastEngineStatus();

    // One message from a console, read whole before anything is done with it; a message that
    // cannot be read raises MessageStreamError and changes nothing. Takes the settings lock each
    // step needs itself.
    void HandleConsoleMessage(ConnectionId connection, MessageStream& stream);
    // The values of the full-state message, with the user's three rights. Needs its caller to
    // hold the settings lock, for reading at least.
    FullState FullStateFor(UserHandle user) const;
    // Answers the connection whether the page was saved. Takes the settings write lock.
    void SaveBlockPage(ConnectionId connection, const std::u16string& name,
                       const std::u16string& html);
    // Tells every console when the page went. Takes the settings write lock.
    void DeleteBlockPage(const std::u16string& name);
    // Every result that shows the page gets the default page. Needs its caller to hold the
    // settings write lock.
    void UnmapBlockPage(const std::u16string& name);

    // Takes the settings write lock.
    void SetDatabaseInfo(uint32_t signatureCount, const SystemTime& basesDate);

    ReadWriteLock& SettingsLock() { return settingsLock_; }
    // Each needs its caller to hold the settings lock: for reading to look, for writing to change.
    PluginSettings& Settings() { return settings_; }
    EngineConfiguration& Configuration() { return configuration_; }
    UpdateState& Update() { return update_; }
    const DatabaseInfo& Databases() const { return databases_; }
    DetectionStatistics& DetectionsByType() { return detectionsByType_; }
    DetectionStatistics& DetectionsByLevel() { return detectionsByLevel_; }
    bool IsEngineReady() const { return engineReady_; }

    // Takes no lock: set once by the start sequence.
    bool IsEngineLoaded() const { return engineLoaded_; }
    LogSourceHandle LogSource() const { return logSource_.load(); }
    const std::u16string& ModuleFolder() const { return moduleFolder_; }
    const std::u16string& EngineVersion() const { return engineVersion_; }

  protected:
    // Fresh objects are only for the tests; the component has the one of Instance.
    ScanPlugin();
    ~ScanPlugin() = default;

  private:
    // Start steps, in order. Each takes no lock unless it says so.
    void InitLogSource();
    void RegisterWithPermissions();
    // Takes the settings write lock.
    void CreateScanQueue();
    void RegisterScheduledTasks();
    void RegisterUpdateTask();

    // Console requests, after their values were read. Each takes the settings lock itself.
    void SendFullState(ConnectionId connection);
    void SendStatistics(ConnectionId connection);
    void ApplyConsoleSettings(PluginSettings received);
    // The settings as the connection may see them: the proxy password only for a user who may
    // change settings. Needs its caller to hold the settings lock, for reading at least.
    PluginSettings SettingsShown(bool withPassword) const;
    // The settings message to every console. Needs its caller to hold the settings lock.
    void BroadcastSettings() const;

    // The registered context of the session's key, or the one make builds for it under the
    // settings write lock, which this takes.
    template <typename Context, typename Make>
    Context* OpenScanContext(const Value& session, ContextOpener opener, Make make);

    // Takes the settings read lock.
    bool IsScanActive(bool (*selected)(const PluginSettings&));

    // Engine and updater control; each needs its caller to hold the engine-control lock.
    EngineStart StartEngineLocked(InvalidBasesAction onInvalidBases);
    bool LoadEngineLibrary(const EngineConfiguration& folders);
    EngineStart OnInvalidBases(const EngineConfiguration& folders,
                               InvalidBasesAction onInvalidBases);
    bool LoadUpdater();
    void StopEngineLocked();
    // Takes the settings read lock.
    EngineConfiguration ConfigurationCopy();
    // Takes the settings write lock.
    void SetStatusText(std::u16string text);

    // Update run steps; each takes the settings lock where it needs it.
    // Marks the run begun and tells the consoles; false when another run is going on.
    bool BeginUpdate();
    bool DownloadUpdate(UpdateResultNotice& notice);
    // Message 102, then the update state cleared: a new run cannot begin before the consoles
    // know this one ended.
    void FinishUpdate(UpdateResultNotice& notice);
    void EndUpdate();

    std::u16string engineVersion_;
    std::u16string moduleFolder_;
    std::u16string bin64Folder_;
    EngineConfiguration configuration_;
    std::atomic<bool> engineLoaded_ = false;
    bool engineReady_ = false;
    std::atomic<bool> updaterLoaded_ = false;
    // Serialises engine start and stop, and with them the library loads and unloads.
    std::mutex engineControl_;
    // Guarded by the engine-control lock.
    bool engineStopped_ = false;
    UpdateRunFlags runFlags_;
    DatabaseInfo databases_;
    UpdateState update_;
    StatisticsCounters counters_;
    DetectionStatistics detectionsByType_;
    DetectionStatistics detectionsByLevel_;
    std::atomic<LogSourceHandle> logSource_ = 0;
    std::atomic<StatisticsProviderHandle> statisticsProvider_ = 0;
    // Exists from start on when the queue was restricted then; never recreated.
    std::unique_ptr<std::counting_semaphore<>> scanSlots_;
    PluginSettings settings_;
    // The session contexts by session key, each holding the reference it was made with.
    // Guarded by the settings lock.
    std::map<uint32_t, ScanContext*> scanContexts_;
    // Guarded by the settings lock.
    EndedSessionKeys endedSessions_;
    mutable ReadWriteLock settingsLock_;
    // Last, so that it is destroyed first: its threads use everything above.
    UpdateActivity updateActivity_;
};

// One scan-queue slot, held while this lives.
class ScanSlotHold {
  public:
    explicit ScanSlotHold(ScanPlugin& plugin) : plugin_(plugin) { plugin_.WaitScanSlot(); }
    ~ScanSlotHold() { plugin_.ReleaseScanSlot(); }
    ScanSlotHold(const ScanSlotHold&) = delete;
    ScanSlotHold& operator=(const ScanSlotHold&) = delete;

  private:
    ScanPlugin& plugin_;
};

}  // namespace qnd
