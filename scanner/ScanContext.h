// The scan state of one filter session: who it is for, the settings snapshot that decides its
// scans, and what the last scan found. Reference-counted: the context registry holds one
// reference, every scan in flight and every continuation waiting with the host one more.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "framework/host/FilterDescriptors.h"
#include "framework/host/Logging.h"
#include "interfaces/engine/ExportResult.h"
#include "protocol/ResultActionTable.h"
#include "protocol/ScanCodes.h"
#include "protocol/ScanOptions.h"
#include "scanner/EngineEvents.h"

namespace qnd {

// The most a filter hands the host to send in one piece.
inline constexpr size_t kSendPieceBytes = 8192;

class ScanJob;
class ScanPlugin;
class ScanStart;

// What a finished scan reported.
struct ScanOutcome {
    int32_t Result = 0;
    uint32_t DetectedType = 0;
    uint32_t DetectedLevel = 0;
    std::u16string DetectedName;
    // The scan did not look at the content: the component's stop cancelled it, or the engine
    // would not start it while the component stops. Such an end decides nothing.
    bool Unfinished = false;
};

// What the end of a scan decides for the content it held back.
enum class ScanVerdict : uint8_t {
    Release,  // clean, or not clean and explicitly allowed
    Block,    // any other result or action
    None,     // the scan could not finish: nothing was found either way
};

// What every log line of a session carries beside its message.
struct ContextLogIdentity {
    std::u16string ProtocolWord;
    std::u16string ClientText;
    std::u16string UserName;

    // A printf-style line through the plug-in's log source. Takes no lock.
    void Log(ScanPlugin& plugin, uint32_t level, const char16_t* format, ...) const;
    void VLog(ScanPlugin& plugin, uint32_t level, const char16_t* format, va_list args) const;
};

class ScanContext {
  public:
    ScanContext(ScanPlugin& plugin, uint32_t sessionKey, std::u16string protocolWord);
    virtual ~ScanContext() = default;
    ScanContext(const ScanContext&) = delete;
    ScanContext& operator=(const ScanContext&) = delete;

    // Ready for the next scan: no scan, no result, a fresh settings snapshot. Takes the settings
    // read lock.
    virtual void Reset();
    // One event of a scan this context started; runs on an engine thread. Takes the settings
    // lock where it needs it.
    virtual void OnEngineEvent(ScanJob& job, uint32_t code,
                               const EngineEventParameters& parameters) = 0;

    void AddReference();
    // The last reference destroys the context.
    void DropReference();
    int32_t References() const;

    // The engine flags of the heuristics snapshot; every scan adds kScanBaseFlags.
    uint32_t GetHeuristicScanFlags() const { return Options.EngineScanFlags(); }
    static constexpr uint32_t kScanBaseFlags = 0x63;

    // A line with the session's protocol, client and user. Takes no lock.
    void Log(uint32_t level, const char16_t* format, ...) const;
    ScanPlugin& Plugin() const { return plugin_; }

    // The host's text from the session start.
    std::u16string SessionText;
    // Taken at each reset; scripts read it on other threads.
    std::atomic<bool> EngineReady = false;
    // Changed by scripts on other threads as well.
    std::atomic<bool> ScanEnabled = false;
    const uint32_t SessionKey;
    uint32_t ScanId = 0;
    int32_t LastResult = 0;
    uint32_t DetectedType = 0;
    uint32_t DetectedLevel = 0;
    std::u16string DetectedName;
    // Cleared under the settings write lock when the session ends, read under the read lock.
    std::atomic<bool> Attached = true;
    ContextLogIdentity Identity;
    ResultActionTable Actions;
    ScanOptions Options;

  protected:
    // The one rule of every path, on the scan's outcome, which becomes the context's: no verdict
    // for a scan that could not finish; a clean result releases; any other releases only when
    // its action is an explicit Allow. actionOf (table action) -> action lets a script change
    // the action; it is not asked for a clean result.
    template <typename ActionOf>
    ScanVerdict VerdictOn(const ScanOutcome& outcome, ActionOf actionOf) {
        TakeOutcome(outcome);
        if (outcome.Unfinished) {
            return ScanVerdict::None;
        }
        if (LastResult == static_cast<int32_t>(ScanResultCode::Clean)) {
            return ScanVerdict::Release;
        }
        return actionOf(Actions.ActionFor(LastResult)) == static_cast<int32_t>(ScanAction::Allow)
                   ? ScanVerdict::Release
                   : ScanVerdict::Block;
    }
    static constexpr auto kTableAction = [](int32_t action) { return action; };

    // Counts the context's transfers (requests, messages); a scan's result for another one than
    // the current decides nothing. Read by the engine's threads.
    uint64_t CurrentTransfer() const { return transfer_.load(); }
    void BeginNextTransfer() { ++transfer_; }

    // Asks the host to run the result's continuation under the ticket on the connection's
    // thread; 0 when the host took the request, else its status.
    using ResultRequest = std::function<uint32_t(FilterConnection connection, uint32_t ticket)>;
    // The end of a scan's engine part, on an engine thread: the slot goes back and, while the
    // session is attached and the scan's transfer is current, its outcome goes to the
    // connection's thread. False when the host refused that. Takes the settings read lock.
    bool EndEngineResult(ScanJob& job, const ResultRequest& request);

    // The snapshot part of every reset. Takes the settings read lock.
    void TakeScanSnapshot();
    // The same for a caller that holds the settings read lock.
    void TakeScanSnapshotLocked();
    // The finished scan's result and detection become the context's; no scan is running.
    void TakeOutcome(const ScanOutcome& outcome);
    // One threat the engine reported: the protocol's infected counter and detection statistics,
    // and with saveTotals the scan totals. Takes the settings write lock.
    void CountThreat(ScanProtocol protocol, uint32_t type, uint32_t level, bool saveTotals);

    // The engine's scan of the file with this context's flags: asynchronous with a scan id to
    // fill, else waiting for the result. The engine context is the scan's job.
    ExportResult ScanFile(const std::u16string& path, void* engineContext, uint32_t* scanId,
                          int32_t* result) const;

    // A scan the engine would not start: its job is forgotten, its slot released and the failure
    // logged. The outcome the scan completes with. Takes the settings read lock.
    ScanOutcome RefusedScan(ScanStart& start, ExportResult status,
                            const std::u16string& object) const;

    // The trace line of every engine event.
    void LogEngineEvent(const ScanJob& job, uint32_t code,
                        const EngineEventParameters& parameters) const;
    // The type, level and name of a threat event, into the job's outcome.
    static void RecordThreat(ScanJob& job, const EngineEventParameters& parameters);
    // A mail scan's engine event: a threat is recorded and counted under the protocol, the
    // scan's result kept in the job. True for the result, which ends the engine's part.
    bool TakeMailEngineEvent(ScanJob& job, uint32_t code, const EngineEventParameters& parameters,
                             ScanProtocol protocol);

  private:
    ScanPlugin& plugin_;
    int32_t refCount_ = 1;
    std::atomic<uint64_t> transfer_ = 0;
};

// One counted reference to a context, dropped when this goes.
class ScanContextRef {
  public:
    ScanContextRef() = default;
    // Adds a reference to the context.
    static ScanContextRef Share(ScanContext& context);
    // Takes over the reference a new context was constructed with.
    static ScanContextRef Adopt(ScanContext* context) { return ScanContextRef(context); }
    ScanContextRef(ScanContextRef&& other) noexcept
        : context_(std::exchange(other.context_, nullptr)) {}
    ScanContextRef& operator=(ScanContextRef&& other) noexcept;
    ~ScanContextRef() { Drop(); }

    ScanContext* Get() const { return context_; }
    ScanContext* operator->() const { return context_; }
    explicit operator bool() const { return context_ != nullptr; }
    void Drop();

  private:
    explicit ScanContextRef(ScanContext* context) : context_(context) {}
    ScanContext* context_ = nullptr;
};

}  // namespace qnd
