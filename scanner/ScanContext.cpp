/*
 * Holds what the scans of the different protocols share, from the settings snapshot to the
 * outcome's return to the session. A reset copies the settings, ScanFile passes them to the engine
 * as flags, and the engine's events then fill the job's outcome, not the context's own result
 * fields. EndEngineResult parks that outcome under a ticket for the connection's thread, where
 * TakeOutcome makes it the context's. The plug-in's settings lock guards the snapshot, the
 * detection statistics and the check that the session is still attached. Reference counting keeps
 * the context alive across these threads.
 */
#include "scanner/ScanContext.h"

#include <cstdarg>

#include "framework/host/LogFormat.h"
#include "framework/util/Interlocked.h"
#include "scanner/ScanContinuations.h"
#include "scanner/ScanJob.h"
#include "scanner/ScanPlugin.h"
#include "scanner/ScanStart.h"
#include "scanner/engine/EngineLibrary.h"

namespace qnd {

void ContextLogIdentity::Log(ScanPlugin& plugin, uint32_t level, const char16_t* format,
                             ...) const {
    va_list args;
    va_start(args, format);
    // A variadic call cannot pass its arguments on directly, hence the va_list twin. VLog uses the
    // list up, so nothing but va_end may follow.
    VLog(plugin, level, format, args);
    va_end(args);
}

void ContextLogIdentity::VLog(ScanPlugin& plugin, uint32_t level, const char16_t* format,
                              va_list args) const {
    FormatLogContext(plugin.LogSource(), ProtocolWord.c_str(), ClientText.c_str(), UserName.c_str(),
                     level, 0, format, args);
}

// Takes no snapshot: EngineReady stays false and no settings are copied until the first reset. The
// plug-in is held by reference and must outlive the context. The count starts at 1, the reference
// that ScanContextRef::Adopt takes over.
ScanContext::ScanContext(ScanPlugin& plugin, uint32_t sessionKey, std::u16string protocolWord)
    : SessionKey(sessionKey), plugin_(plugin) {
    Identity.ProtocolWord = std::move(protocolWord);
}

void ScanContext::Reset() {
    TakeScanSnapshot();
}

void ScanContext::TakeScanSnapshot() {
    const ReadLockGuard lock(plugin_.SettingsLock());
    TakeScanSnapshotLocked();
}

// Actions and Options are copied under one hold of the lock, so they belong to the same state of
// the settings, and a later change does not touch a scan already under way.
void ScanContext::TakeScanSnapshotLocked() {
    ScanId = 0;
    LastResult = 0;
    EngineReady = plugin_.IsEngineReady();
    Actions = plugin_.Settings().ResultActions;
    Options = plugin_.Settings().Options;
    DetectedName.clear();
    DetectedType = 0;
    DetectedLevel = 0;
}

// Unfinished is not copied; VerdictOn reads it from the outcome itself.
void ScanContext::TakeOutcome(const ScanOutcome& outcome) {
    ScanId = 0;
    LastResult = outcome.Result;
    DetectedType = outcome.DetectedType;
    DetectedLevel = outcome.DetectedLevel;
    DetectedName = outcome.DetectedName;
}

// The caller must not hold the settings lock, not even for reading, or the write lock below would
// wait for the caller itself.
void ScanContext::CountThreat(ScanProtocol protocol, uint32_t type, uint32_t level,
                              bool saveTotals) {
    switch (protocol) {
        case ScanProtocol::Http:
            plugin_.CountHttpInfected();
            break;
        case ScanProtocol::Smtp:
            plugin_.CountSmtpInfected();
            break;
        case ScanProtocol::Pop3:
            plugin_.CountPop3Infected();
            break;
    }
    const WriteLockGuard lock(plugin_.SettingsLock());
    plugin_.DetectionsByType().CountDetection(protocol, type);
    plugin_.DetectionsByLevel().CountDetection(protocol, level);
    if (saveTotals) {
        plugin_.SaveScanTotals();
    }
}

ExportResult ScanContext::ScanFile(const std::u16string& path, void* engineContext,
                                   uint32_t* scanId, int32_t* result) const {
    // The flags are merged bit by bit: heuristic flags of 0x10, for example, would give 0x73 with
    // the base 0x63.
    return EngineLibrary::ScanFile(path.c_str(), GetHeuristicScanFlags() | kScanBaseFlags,
                                   engineContext, scanId, result);
}

// Builds the outcome of a scan that never ran. While the component stops, Unfinished makes
// VerdictOn answer None; otherwise Failure goes through the action table like any result that is
// not clean.
ScanOutcome ScanContext::RefusedScan(ScanStart& start, ExportResult status,
                                     const std::u16string& object) const {
    start.Release();
    Log(kLogWarning, u"Scan failure %08X scanning %s.", status, object.c_str());
    ScanOutcome failure;
    failure.Result = static_cast<int32_t>(ScanResultCode::Failure);
    failure.Unfinished = plugin_.IsStopping();
    return failure;
}

// The slot goes back before any check, so a detached session or an outdated transfer returns it
// too. True also covers results that are dropped, since nothing is left for the caller to do.
bool ScanContext::EndEngineResult(ScanJob& job, const ResultRequest& request) {
    plugin_.ReleaseScanSlot();
    // Ordered against the session's end, which detaches the context under the write lock.
    const ReadLockGuard lock(plugin_.SettingsLock());
    if (!Attached) {
        job.Identity.Log(plugin_, kLogTrace,
                         u"%s Thread already terminated in EVENT_RESULT callback",
                         job.Identity.ProtocolWord.c_str());
        return true;
    }
    // A scan started in transfer 4 that ends when the context is at 5 is dropped here, so an old
    // result cannot decide newer content.
    if (job.Transfer != CurrentTransfer()) {
        job.Identity.Log(plugin_, kLogTrace, u"Scan result for a transfer that has ended");
        return true;
    }
    // The stop cancels every scan: such a result says nothing about the content.
    job.Outcome.Unfinished = job.Outcome.Result == static_cast<int32_t>(ScanResultCode::Canceled) &&
                             plugin_.IsStoppingLocked();
    // The ticket has to exist before the host is asked, because the connection's thread may run
    // the continuation before the request returns. The job's context reference moves into the
    // continuation.
    const uint32_t ticket =
        ScanContinuations::Add({job.TakeContext(), job.Transfer, 0, job.Outcome});
    const uint32_t status = request(job.Connection, ticket);
    if (status == 0) {
        return true;
    }
    job.Identity.Log(plugin_, kLogWarning,
                     u"%sFilterRequestCallback failed error %u in EVENT_RESULT",
                     job.Identity.ProtocolWord.c_str(), status);
    // The host will not come back for a refused ticket, so it is taken out here and the
    // continuation goes with it.
    ScanContinuations::Take(ticket);
    return false;
}

void ScanContext::LogEngineEvent(const ScanJob& job, uint32_t code,
                                 const EngineEventParameters& parameters) const {
    // The third parameter is used as a pointer to the object's name; the first two are logged as
    // 32-bit numbers.
    const auto* object = reinterpret_cast<const char16_t*>(parameters[2]);
    job.Identity.Log(plugin_, kLogTrace,
                     u"Scan callback, object=\"%s\", event=%u, dwParam1=%08X, dwParam2=%08X",
                     object != nullptr ? object : u"?", code, static_cast<uint32_t>(parameters[0]),
                     static_cast<uint32_t>(parameters[1]));
}

// Only the scan result returns true, the sign for the caller to end the engine's part. Each threat
// event is counted, but the outcome keeps just the latest one's details.
bool ScanContext::TakeMailEngineEvent(ScanJob& job, uint32_t code,
                                      const EngineEventParameters& parameters,
                                      ScanProtocol protocol) {
    LogEngineEvent(job, code, parameters);
    switch (code) {
        case kEngineEventThreatFound:
        case kEngineEventThreatDetected:
            RecordThreat(job, parameters);
            CountThreat(protocol, job.Outcome.DetectedType, job.Outcome.DetectedLevel, false);
            return false;
        case kEngineEventScanResult:
            job.Outcome.Result = static_cast<int32_t>(parameters[0]);
            return true;
        default:
            return false;
    }
}

void ScanContext::RecordThreat(ScanJob& job, const EngineEventParameters& parameters) {
    job.Outcome.DetectedType = static_cast<uint32_t>(parameters[0]);
    job.Outcome.DetectedLevel = static_cast<uint32_t>(parameters[1]);
    const auto* name = reinterpret_cast<const char16_t*>(parameters[3]);
    // The name is copied into the outcome, which is read long after the event, on another thread.
    job.Outcome.DetectedName = name != nullptr ? name : u"";
}

void ScanContext::AddReference() {
    AtomicIncrement(&refCount_);
}

// Deletes the object itself, so the caller must not touch the context after giving up its
// reference. A context on the stack has to keep its initial reference: one Share takes the count
// from 1 to 2, and the matching drop brings it back to 1.
void ScanContext::DropReference() {
    if (AtomicDecrement(&refCount_) == 0) {
        delete this;
    }
}

int32_t ScanContext::References() const {
    // The value may be outdated as soon as it is returned, so it cannot show that a context is
    // still alive.
    return std::atomic_ref<int32_t>(const_cast<int32_t&>(refCount_)).load();
}

void ScanContext::Log(uint32_t level, const char16_t* format, ...) const {
    va_list args;
    va_start(args, format);
    Identity.VLog(plugin_, level, format, args);
    va_end(args);
}

ScanContextRef ScanContextRef::Share(ScanContext& context) {
    context.AddReference();
    return ScanContextRef(&context);
}

ScanContextRef& ScanContextRef::operator=(ScanContextRef&& other) noexcept {
    // Without this test, assigning a reference to itself would drop the very context it is meant
    // to keep.
    if (this != &other) {
        Drop();
        context_ = std::exchange(other.context_, nullptr);
    }
    return *this;
}

void ScanContextRef::Drop() {
    // The pointer is cleared before the count goes down, so a second Drop, such as the
    // destructor's after an explicit one, does nothing.
    if (ScanContext* const context = std::exchange(context_, nullptr)) {
        context->DropReference();
    }
}

}  // namespace qnd
