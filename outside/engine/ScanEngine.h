// The stand-in engine's state: initialisation, the worker threads and the scans in flight.
// Every member function takes the locks it needs itself; no callback runs while one is held.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/util/ShardedMap.h"
#include "outside/engine/ContentMarkers.h"
#include "outside/engine/StandInEngine.h"

namespace qnd {

// What a scan call asks for, with the content it scans.
struct ScanRequest {
    StandInEngineScanCall Call{};
    std::u16string ObjectName;  // the file's path; empty for memory
    std::string FileContent;    // read at the call; memory is read by the worker
    void* Context = nullptr;
    bool CleanUnread = false;  // Clean without a look at the content
};

class ScanEngine {
  public:
    ScanEngine() = default;
    ScanEngine(const ScanEngine&) = delete;
    ScanEngine& operator=(const ScanEngine&) = delete;
    ~ScanEngine();

    // The database folder is native; the call record keeps the arguments as given.
    ExportResult Initialize(const StandInEngineInitCall& call, const std::string& databaseFolder);
    void RecordInitialized(uint32_t value);
    // Cancels every scan, waits until each has reported its result and no callback runs.
    ExportResult Shutdown();
    ExportResult GetBasesInfo(EngineBasesInfo* info);
    ExportResult StartScan(ScanRequest request, uint32_t* scanId, int32_t* result);
    ExportResult CancelScan(uint32_t scanId);

    ExportResult GetVersion(uint32_t* high, uint32_t* low);
    void SetVersion(ExportResult result, uint32_t high, uint32_t low);
    void ForceInitResult(std::optional<ExportResult> result);
    // No content's delay marker makes a scan wait longer than this.
    void LimitDelays(std::chrono::milliseconds limit);
    ExportResult ReloadBases();
    uint32_t Emit(uint32_t code, const EngineEventParameter (&parameters)[6], void* context);
    // Lets the workers send the events held back after synchronous scans.
    void ReleaseLateEvents();
    StandInEngineInitCall LastInit();
    StandInEngineScanCall LastScan();
    uint32_t ScansInFlight();
    uint32_t PeakScansInFlight();

  private:
    struct Scan {
        uint32_t Id = 0;
        ScanRequest Request;
        // Set under the lock; read without it on the scan's way through.
        std::atomic<bool> Cancelled = false;
    };

    // Gives the scan a new id and counts it as running. Needs mutex_ held.
    void Register(const std::shared_ptr<Scan>& scan);
    void WorkerLoop();
    // Runs a scan to its end on this thread and answers its result code.
    int32_t RunScan(Scan& scan);
    bool WaitUnlessCancelled(Scan& scan, std::chrono::milliseconds delay);
    bool IsCancelled(Scan& scan);
    // Calls the event callback; the caller has counted itself in activeCalls_.
    uint32_t Deliver(uint32_t code, const EngineEventParameter (&parameters)[6], void* context);
    void EndCall();

    std::mutex lifecycleMutex_;  // orders Initialize and Shutdown; taken before mutex_
    std::mutex mutex_;
    std::condition_variable queueChanged_;
    std::condition_variable scanChanged_;
    std::condition_variable callsEnded_;
    std::deque<std::shared_ptr<Scan>> queue_;
    // Synchronous scans whose events are sent again once released; shutdown releases them.
    std::vector<std::shared_ptr<Scan>> late_;
    // Queued or scanning, by id; added to under mutex_, taken from by the workers without it.
    ShardedMap<uint32_t, std::shared_ptr<Scan>> running_;
    std::vector<std::thread> workers_;
    EngineEventCallback callback_ = nullptr;
    bool ready_ = false;
    std::atomic<bool> stopping_ = false;
    std::string databaseFolder_;
    EngineBasesInfo bases_{};
    std::optional<ExportResult> forcedInitResult_;
    ExportResult versionResult_ = kExportSucceeded;
    uint32_t versionHigh_ = 0x00080001;
    uint32_t versionLow_ = 0x00020003;
    uint32_t nextScanId_ = 1;
    // Raised under mutex_; lowered by the workers without it.
    std::atomic<uint32_t> inFlight_ = 0;
    std::atomic<uint32_t> peakInFlight_ = 0;
    std::atomic<std::chrono::milliseconds> delayLimit_ = std::chrono::milliseconds::max();
    uint32_t activeCalls_ = 0;  // synchronous scans and control events in progress
    StandInEngineInitCall lastInit_{};
    StandInEngineScanCall lastScan_{};
};

}  // namespace qnd
