/*
 * Scans one queued mail message and deletes it if the verdict is to block. Each message gets its
 * own context, which lives through a synchronous engine call and the decision after it. Meanwhile
 * engine events may add threat details to the job, under the mutex that also guards the flag
 * closing the job to late events. Whenever the scan is off, has been done before or gives no
 * usable result, the message stays in the queue.
 */
#include "scanner/mail/MailQueueScanContext.h"

#include <memory>
#include <optional>

#include "framework/host/FilterProperties.h"
#include "scanner/FaultPoint.h"
#include "scanner/ScanJob.h"
#include "scanner/ScanPlugin.h"
#include "scanner/ScanStart.h"
#include "scanner/mail/SmtpScanContext.h"

namespace qnd {

MailQueueScanContext::MailQueueScanContext(ScanPlugin& plugin)
    : ScanContext(plugin, 0, u"Mail Queue") {}

void MailQueueScanContext::Reset() {
    TakeScanSnapshot();
    ScanEnabled = Plugin().IsQueueScanActive();
}

void MailQueueScanContext::ScanQueuedMessage(ScanPlugin& plugin, QueuedItem item) {
    // The reference keeps the context alive until the scan and the decision have returned.
    const ScanContextRef context = ScanContextRef::Adopt(new MailQueueScanContext(plugin));
    static_cast<MailQueueScanContext*>(context.Get())->Scan(item);
}

void MailQueueScanContext::Scan(QueuedItem item) {
    // Must come first, as it sets the ScanEnabled tested next.
    Reset();
    if (!ScanEnabled) {
        return;
    }
    const auto path = SMTPQueueHost::ReadText(item, FilterProperty::kMessagePath);
    // Without its file the message is left alone: nothing was scanned, so nothing decides.
    if (!path || path->empty()) {
        Log(kLogError,
            u"Could not retrieve filename from scan context - please contact Pellmark support");
        return;
    }
    // A message that already carries the mark is skipped, so it is neither scanned nor counted
    // again.
    if (SMTPQueueHost::ReadProperty(item, FilterProperty::kMessageProperty, kScannedMarkProperty)) {
        Log(kLogTrace, u"File %s has already been scanned by us", path->c_str());
        return;
    }
    const std::optional<ScanOutcome> outcome = ScanSynchronously(*path);
    // A scan the engine could not run says nothing about the message, so it stays queued.
    if (!outcome) {
        return;
    }
    Decide(item, *path, *outcome);
}

std::optional<ScanOutcome> MailQueueScanContext::ScanSynchronously(const std::u16string& path) {
    auto job = std::make_shared<ScanJob>(*this, 0, nullptr, nullptr);
    int32_t result = 0;
    ExportResult status = kExportSucceeded;
    {
        // Lives just as long as the engine call, whose context it supplies. The scan is counted
        // before the call, so one that fails is counted too.
        ScanStart start(Plugin(), job);
        Log(kLogTrace, u"Scanning file %s", path.c_str());
        RaiseAtFaultPoint(FaultPoint::kScanStarting);
        Plugin().CountSmtpScan();
        status = ScanFile(path, start.EngineContext(), nullptr, &result);
    }
    ScanOutcome outcome;
    {
        // Setting the flag and copying the outcome under one lock means a threat event is either
        // wholly in the copy or ignored. Without it, an event could change the outcome during the
        // copy.
        const std::lock_guard lock(callMutex_);
        callReturned_ = true;
        outcome = job->Outcome;
    }
    if (status != kExportSucceeded) {
        Log(kLogWarning, u"Error scanning file (%08X)", status);
        return std::nullopt;
    }
    // The result comes from the call itself, while the threat's name, type and level come from the
    // events. A cancelled result counts as unfinished only while the plugin is stopping.
    outcome.Result = result;
    // The stop cancels every scan: such a result says nothing about the message.
    outcome.Unfinished =
        result == static_cast<int32_t>(ScanResultCode::Canceled) && Plugin().IsStopping();
    return outcome;
}

void MailQueueScanContext::Decide(QueuedItem item, const std::u16string& path,
                                  const ScanOutcome& outcome) {
    switch (VerdictOn(outcome, kTableAction)) {
        case ScanVerdict::None:
            Log(kLogWarning, u"File %s could not be scanned - the message stays queued",
                path.c_str());
            return;
        case ScanVerdict::Release:
            // A release doesn't imply a clean file: the configured action may let a detected
            // threat through, and that is logged as a warning.
            if (LastResult == static_cast<int32_t>(ScanResultCode::Clean)) {
                Log(kLogTrace, u"File %s was clean", path.c_str());
            } else {
                Log(kLogWarning, u"File %s contained %s - allowing message by configuration",
                    path.c_str(), DetectedName.c_str());
            }
            return;
        case ScanVerdict::Block:
            break;
    }
    Log(kLogWarning, u"File %s contained %s - deleting message", path.c_str(),
        DetectedName.c_str());
    // Any answer other than 0 is a failure; it is logged and not tried again here.
    if (SMTPQueueHost::DeleteMessage(item) != 0) {
        Log(kLogError, u"File %s could not be deleted from the queue", path.c_str());
    }
}

void MailQueueScanContext::OnEngineEvent(ScanJob& job, uint32_t code,
                                         const EngineEventParameters& parameters) {
    // Logged before any filtering, so events that are late or not about threats still leave a
    // trace.
    LogEngineEvent(job, code, parameters);
    if (code != kEngineEventThreatFound && code != kEngineEventThreatDetected) {
        return;
    }
    uint32_t type = 0;
    uint32_t level = 0;
    {
        const std::lock_guard lock(callMutex_);
        // The message was decided without it.
        if (callReturned_) {
            return;
        }
        // Type and level are copied out under the lock, so that the counting below can run after
        // it is released.
        RecordThreat(job, parameters);
        type = job.Outcome.DetectedType;
        level = job.Outcome.DetectedLevel;
    }
    CountThreat(ScanProtocol::Smtp, type, level, false);
}

}  // namespace qnd
