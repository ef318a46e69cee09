#include "outside/engine/ScanEngine.h"

#include <algorithm>
#include <iterator>

#include "outside/engine/SignatureFile.h"

namespace qnd {
namespace {

constexpr uint32_t kMaxWorkers = 8;

// How deep this thread is inside the event callback; shutting down from there would wait for
// itself.
thread_local int callbackDepth = 0;

std::string_view ContentOf(const ScanRequest& request);

// Called twice for a scan that runs: StartScan needs the start and late-event flags, RunScan the
// threats, delay and result. The default verdict has result 0, which is Clean.
ContentVerdict VerdictOf(const ScanRequest& request) {
    return request.CleanUnread ? ContentVerdict{} : JudgeContent(ContentOf(request));
}

// The view points into the request or the caller's memory, so it must not outlive either.
std::string_view ContentOf(const ScanRequest& request) {
    if (request.Call.IsFile) {
        return request.FileContent;
    }
    if (request.Call.Data == nullptr) {
        return {};
    }
    return {static_cast<const char*>(request.Call.Data), request.Call.Size};
}

}  // namespace

// Destroying a std::thread that is still joinable terminates the process, so running workers have
// to be joined first.
ScanEngine::~ScanEngine() {
    Shutdown();
}

ExportResult ScanEngine::Initialize(const StandInEngineInitCall& call,
                                    const std::string& databaseFolder) {
    std::lock_guard lifecycle(lifecycleMutex_);
    // Held to the end, so the new workers block on their first lock until the engine is ready.
    std::lock_guard lock(mutex_);
    // The incoming record has Calls 0, so the running count is carried over: after two calls the
    // third stores 3. Calls that fail below are recorded too.
    const uint32_t calls = lastInit_.Calls + 1;
    lastInit_ = call;
    lastInit_.Calls = calls;
    if (forcedInitResult_) {
        return *forcedInitResult_;
    }
    if (ready_) {
        return kExportUnexpected;
    }
    if (call.Callback == nullptr) {
        return kExportInvalidArgument;
    }
    // Read before any state changes, so bad bases leave the engine uninitialised and without
    // threads.
    const std::optional<EngineBasesInfo> bases = ReadSignatureFile(databaseFolder);
    if (!bases) {
        return kEngineInvalidBases;
    }
    bases_ = *bases;
    databaseFolder_ = databaseFolder;
    callback_ = call.Callback;
    // Still set after an earlier Shutdown; the new workers would then find an empty queue and
    // leave at once.
    stopping_ = false;
    // 0 gives one worker, 4 gives four and 20 gives eight.
    const uint32_t workerCount = std::clamp(call.ThreadCount, 1u, kMaxWorkers);
    for (uint32_t i = 0; i < workerCount; ++i) {
        workers_.emplace_back([this] { WorkerLoop(); });
    }
    ready_ = true;
    return kExportSucceeded;
}

void ScanEngine::RecordInitialized(uint32_t value) {
    std::lock_guard lock(mutex_);
    lastInit_.InitializedValue = value;
}

ExportResult ScanEngine::Shutdown() {
    // Covers synchronous scans and Emit as well: their own count in activeCalls_ could not reach
    // zero while the callback waits here.
    if (callbackDepth != 0) {
        return kExportUnexpected;
    }
    std::lock_guard lifecycle(lifecycleMutex_);
    {
        std::lock_guard lock(mutex_);
        if (!ready_) {
            return kExportUnexpected;
        }
        stopping_ = true;
        running_.ForEach([](const std::shared_ptr<Scan>& scan) { scan->Cancelled = true; });
        // Held-back scans go to the workers, which empty the queue before they leave, so each
        // still sends its result event, now as Canceled.
        std::ranges::move(late_, std::back_inserter(queue_));
        late_.clear();
    }
    // The first wakes idle workers, the second ends the waits of delayed scans. mutex_ is free by
    // now because the workers need it to finish.
    queueChanged_.notify_all();
    scanChanged_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
    std::unique_lock lock(mutex_);
    // Synchronous scans and control events use callback_ on their callers' threads, which the
    // joins do not cover. New ones are refused since stopping_ is set.
    callsEnded_.wait(lock, [this] { return activeCalls_ == 0; });
    workers_.clear();
    callback_ = nullptr;
    ready_ = false;
    return kExportSucceeded;
}

ExportResult ScanEngine::GetBasesInfo(EngineBasesInfo* info) {
    std::lock_guard lock(mutex_);
    if (!ready_) {
        return kExportUnexpected;
    }
    if (info == nullptr) {
        return kExportInvalidArgument;
    }
    *info = bases_;
    return kExportSucceeded;
}

ExportResult ScanEngine::StartScan(ScanRequest request, uint32_t* scanId, int32_t* result) {
    // Judged before the lock, so that searching large content does not hold up other threads.
    const ContentVerdict verdict = VerdictOf(request);
    const bool failStart = verdict.FailStart;
    request.Call.Asynchronous = scanId != nullptr;
    // Made before the lock, which every thread starting a scan takes.
    auto scan = std::make_shared<Scan>();
    std::unique_lock lock(mutex_);
    request.Call.Calls = lastScan_.Calls + 1;
    lastScan_ = request.Call;
    // Exactly one of the two must be given. The call is already recorded, so a refused one shows
    // in LastScan.
    if ((scanId == nullptr) == (result == nullptr)) {
        return kExportInvalidArgument;
    }
    if (!ready_ || stopping_) {
        return kExportUnexpected;
    }
    if (failStart) {
        return kExportFailed;
    }
    // Raised under the lock, so two starting scans cannot overwrite a higher peak with a lower
    // one.
    peakInFlight_ = std::max(peakInFlight_.load(), ++inFlight_);
    if (scanId != nullptr) {
        scan->Request = std::move(request);
        // The id is stored for the caller before the lock is released, so no worker can send the
        // result event ahead of it.
        Register(scan);
        *scanId = scan->Id;
        queue_.push_back(std::move(scan));
        lock.unlock();
        queueChanged_.notify_one();
        return kExportSucceeded;
    }
    // Keeps Shutdown from clearing callback_ while this thread scans. The scan has no id, so only
    // a shutdown can cancel it.
    ++activeCalls_;
    lock.unlock();
    scan->Request = std::move(request);
    *result = RunScan(*scan);
    lock.lock();
    --inFlight_;
    // Only file scans are kept, as their bytes belong to the request; a caller's memory may be
    // gone after the return. Once stopping_ is set the workers may have left, so nothing is added.
    if (verdict.LateEvents && scan->Request.Call.IsFile && !stopping_) {
        ++inFlight_;
        Register(scan);
        late_.push_back(std::move(scan));
    }
    lock.unlock();
    // Takes mutex_ itself, so the lock must be released before.
    EndCall();
    return kExportSucceeded;
}

void ScanEngine::Register(const std::shared_ptr<Scan>& scan) {
    scan->Id = nextScanId_++;
    // After 4294967295 the counter wraps to 0, which is skipped because it marks a scan without an
    // id.
    if (nextScanId_ == 0) {
        nextScanId_ = 1;
    }
    running_.Insert(scan->Id, std::shared_ptr<Scan>(scan));
}

void ScanEngine::ReleaseLateEvents() {
    {
        std::lock_guard lock(mutex_);
        std::ranges::move(late_, std::back_inserter(queue_));
        late_.clear();
    }
    queueChanged_.notify_all();
}

ExportResult ScanEngine::CancelScan(uint32_t scanId) {
    // The shared pointer keeps the scan alive if its worker finishes meanwhile; the cancel then
    // succeeds without effect.
    const std::optional<std::shared_ptr<Scan>> scan = running_.Find(scanId);
    if (!scan) {
        return kExportInvalidArgument;
    }
    // Under the lock that a delayed scan waits with.
    std::lock_guard lock(mutex_);
    (*scan)->Cancelled = true;
    scanChanged_.notify_all();
    return kExportSucceeded;
}

ExportResult ScanEngine::GetVersion(uint32_t* high, uint32_t* low) {
    std::lock_guard lock(mutex_);
    if (high == nullptr || low == nullptr) {
        return kExportInvalidArgument;
    }
    if (versionResult_ == kExportSucceeded) {
        *high = versionHigh_;
        *low = versionLow_;
    }
    return versionResult_;
}

void ScanEngine::SetVersion(ExportResult result, uint32_t high, uint32_t low) {
    std::lock_guard lock(mutex_);
    versionResult_ = result;
    versionHigh_ = high;
    versionLow_ = low;
}

void ScanEngine::ForceInitResult(std::optional<ExportResult> result) {
    std::lock_guard lock(mutex_);
    forcedInitResult_ = result;
}

void ScanEngine::LimitDelays(std::chrono::milliseconds limit) {
    delayLimit_ = limit;
}

ExportResult ScanEngine::ReloadBases() {
    std::unique_lock lock(mutex_);
    if (!ready_ || stopping_) {
        return kExportUnexpected;
    }
    // Copied under the lock, since the file is read without it. The count in activeCalls_ holds
    // off the end of a shutdown until the event has returned.
    const std::string folder = databaseFolder_;
    ++activeCalls_;
    lock.unlock();
    const std::optional<EngineBasesInfo> bases = ReadSignatureFile(folder);
    if (bases) {
        lock.lock();
        // Replaced before the event, so a callback that asks for the bases gets the new ones. An
        // invalid file keeps the old ones and sends no event.
        bases_ = *bases;
        lock.unlock();
        Deliver(kEngineEventBasesChanged, {}, nullptr);
    }
    EndCall();
    return bases ? kExportSucceeded : kEngineInvalidBases;
}

uint32_t ScanEngine::Emit(uint32_t code, const EngineEventParameter (&parameters)[6],
                          void* context) {
    std::unique_lock lock(mutex_);
    if (!ready_ || stopping_) {
        return kExportUnexpected;
    }
    ++activeCalls_;
    lock.unlock();
    const uint32_t answer = Deliver(code, parameters, context);
    EndCall();
    return answer;
}

StandInEngineInitCall ScanEngine::LastInit() {
    std::lock_guard lock(mutex_);
    return lastInit_;
}

StandInEngineScanCall ScanEngine::LastScan() {
    std::lock_guard lock(mutex_);
    return lastScan_;
}

uint32_t ScanEngine::ScansInFlight() {
    return inFlight_;
}

uint32_t ScanEngine::PeakScansInFlight() {
    return peakInFlight_;
}

// A scan's end and the next scan's start share one hold of the lock, and no scan is destroyed
// under it.
void ScanEngine::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // An empty queue after the wait means stopping_ is set; queued scans are finished first.
        if (queue_.empty()) {
            return;
        }
        std::shared_ptr<Scan> scan = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();

        const int32_t result = RunScan(*scan);
        running_.Take(scan->Id);
        // Sent after all threat events of the scan. A negative result travels as 32 unsigned bits,
        // so -1 arrives as 4294967295.
        Deliver(kEngineEventScanResult, {static_cast<uint32_t>(result)}, scan->Request.Context);
        scan.reset();
        --inFlight_;
        lock.lock();
    }
}

int32_t ScanEngine::RunScan(Scan& scan) {
    const ContentVerdict verdict = VerdictOf(scan.Request);
    if (!WaitUnlessCancelled(scan, std::min(verdict.Delay, delayLimit_.load()))) {
        return kStandInResultCanceled;
    }
    const std::u16string& objectName = scan.Request.ObjectName;
    for (const StandInThreat& threat : verdict.Threats) {
        if (IsCancelled(scan)) {
            return kStandInResultCanceled;
        }
        const EngineEventParameter parameters[6] = {
            threat.Type, threat.Level,
            objectName.empty() ? 0 : reinterpret_cast<EngineEventParameter>(objectName.c_str()),
            reinterpret_cast<EngineEventParameter>(threat.Name.c_str())};
        Deliver(kEngineEventThreatFound, parameters, scan.Request.Context);
    }
    return IsCancelled(scan) ? kStandInResultCanceled : verdict.Result;
}

bool ScanEngine::WaitUnlessCancelled(Scan& scan, std::chrono::milliseconds delay) {
    if (delay.count() == 0) {
        return !IsCancelled(scan);
    }
    std::unique_lock lock(mutex_);
    // wait_for answers whether the condition held: a cancel makes it true and this false, a delay
    // that runs out gives true.
    return !scanChanged_.wait_for(lock, delay, [&] { return scan.Cancelled || stopping_; });
}

bool ScanEngine::IsCancelled(Scan& scan) {
    return scan.Cancelled || stopping_;
}

uint32_t ScanEngine::Deliver(uint32_t code, const EngineEventParameter (&parameters)[6],
                             void* context) {
    // A counter rather than a flag, because a callback may start a synchronous scan that delivers
    // events of its own.
    ++callbackDepth;
    const uint32_t answer = callback_(code, parameters[0], parameters[1], parameters[2],
                                      parameters[3], parameters[4], parameters[5], context);
    --callbackDepth;
    return answer;
}

void ScanEngine::EndCall() {
    {
        std::lock_guard lock(mutex_);
        // Lowered under the lock so that Shutdown cannot miss the change between its check and its
        // wait.
        --activeCalls_;
    }
    callsEnded_.notify_all();
}

}  // namespace qnd
