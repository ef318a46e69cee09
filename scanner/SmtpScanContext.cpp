/*
 * Carries one SMTP connection through the scanning of its messages. ScanMessage either lets a
 * message pass or starts an engine scan and holds it; the engine's events arrive in OnEngineEvent,
 * which queues a continuation, and FinishScan then accepts or rejects the message through the
 * host. The counter message_ ties these steps together: Reset raises it whenever a message ends,
 * and a result carrying an older number is dropped. holding_ records that the host is owed an
 * answer, which AnswerFailedStep needs when a step raises.
 */
#include "scanner/SmtpScanContext.h"

#include <memory>
#include <optional>

#include "framework/host/FilterProperties.h"
#include "framework/host/SMTPFilterHost.h"
#include "framework/host/UserLookup.h"
#include "framework/util/FileContent.h"
#include "framework/util/StringFormat.h"
#include "scanner/FaultPoint.h"
#include "scanner/FilterCallbacks.h"
#include "scanner/ScanPlugin.h"
#include "scanner/ScanResultRecord.h"
#include "scanner/ScriptEvents.h"
#include "scanner/SmtpFilter.h"
#include "scanner/engine/EngineLibrary.h"

namespace qnd {
namespace {

constexpr uint64_t kMebibyte = 1048576;
// In SMTP a 5xx reply is a permanent refusal and a 4xx reply a temporary one, so 550 answers an
// infected message and 451 a scan that could not be carried out.
constexpr int32_t kRejectReplyCode = 550;
constexpr int32_t kLocalErrorReplyCode = 451;
constexpr char16_t kLocalErrorText[] = u"Requested action aborted: local error in processing";
constexpr char16_t kGreetingNote[] = u"\nQuendal AntiVirus for Halvorn is watching you";
constexpr char16_t kMarkValue[] = u"true";

// The property may arrive as a double or as an integer, so the tag is looked at before the value
// is read.
bool IsZero(const Value& number) {
    return number.Tag() == ValueType::kDouble ? number.AsDouble() == 0 : number.AsWord() == 0;
}

}  // namespace

// Counts the context as in progress for its whole life; the destructor takes the same 1 off again.
SmtpScanContext::SmtpScanContext(ScanPlugin& plugin, uint32_t sessionKey)
    : ScanContext(plugin, sessionKey, u"SMTP") {
    plugin.AddSmtpInProgress(1);
}

SmtpScanContext::~SmtpScanContext() {
    Plugin().AddSmtpInProgress(-1);
}

// Ends the current message and prepares for the next with fresh settings. If a scan was started as
// message 4, the counter is now 5, and a late result still carrying 4 no longer matches.
void SmtpScanContext::Reset() {
    TakeScanSnapshot();
    ScanEnabled = Plugin().IsSmtpScanActive();
    greetingDone_ = false;
    holding_ = false;
    messageFile_.clear();
    ++message_;
}

// Reset comes first, so the identity read below is added to a fresh state. Either property may be
// missing, and its field is then left alone.
void SmtpScanContext::BeginSession(FilterConnection connection) {
    Reset();
    if (const auto user = SMTPFilterHost::ReadProperty(connection, FilterProperty::kUser)) {
        FetchUserName(user->AsUInt32(), Identity.UserName);
    }
    if (const auto client = SMTPFilterHost::ReadText(connection, FilterProperty::kConnectionText)) {
        Identity.ClientText = *client;
    }
}

// Appends the note to the server's own reply text. An early return leaves greetingDone_ unset, so
// a later response can still receive the note; once written, it is not added again until the next
// Reset.
void SmtpScanContext::OnServerResponse(FilterConnection connection) {
    if (!ScanEnabled || greetingDone_) {
        return;
    }
    const auto state = SMTPFilterHost::ReadProperty(connection, FilterProperty::kSmtpReplyState);
    if (!state || !IsZero(*state)) {
        return;
    }
    const auto reply = SMTPFilterHost::ReadText(connection, FilterProperty::kReplyText);
    if (!reply) {
        return;
    }
    SMTPFilterHost::WriteText(connection, FilterProperty::kReplyText, nullptr,
                              *reply + kGreetingNote);
    greetingDone_ = true;
}

// True lets the message pass unscanned: scanning is off, the host gives no path, or the file is
// too big. False means StartScan has run and the message is held or already answered.
bool SmtpScanContext::ScanMessage(FilterConnection connection) {
    if (!ScanEnabled) {
        return true;
    }
    const auto path = SMTPFilterHost::ReadText(connection, FilterProperty::kMessagePath);
    if (!path) {
        return true;
    }
    messageFile_ = *path;
    if (IsOverSizeThreshold()) {
        Log(kLogTrace, u"File %s skipped - over size threshold for scanning", messageFile_.c_str());
        return true;
    }
    StartScan(connection);
    return false;
}

// Whole mebibytes are compared. With a threshold of 10, a file of 10485759 bytes counts as 9 and
// is scanned, while one of 10485760 bytes counts as 10 and is skipped.
bool SmtpScanContext::IsOverSizeThreshold() const {
    if (!Options.SkipBigFiles) {
        return false;
    }
    const std::optional<uint64_t> size = ReadFileSizeByPath(messageFile_);
    // Widened with its sign and compared unsigned: a negative threshold never skips.
    const auto threshold = static_cast<uint64_t>(int64_t{Options.BigFileSizeMB});
    // An unreadable size gives false, so the file goes to the engine rather than past it.
    return size && *size / kMebibyte >= threshold;
}

void SmtpScanContext::StartScan(FilterConnection connection) {
    // Set before anything that can raise, so that a failure from here on makes AnswerFailedStep
    // refuse the message instead of passing it.
    holding_ = true;
    RaiseAtFaultPoint(FaultPoint::kSmtpScanStart);
    // The job remembers the message number at the start, which later tells a current result from a
    // stale one.
    auto job = std::make_shared<ScanJob>(*this, message_.load(), connection, nullptr);
    // Taken before the engine is called; EndEngineResult gives the slot back when the result
    // arrives.
    Plugin().WaitScanSlot();
    Plugin().CountSmtpScan();
    void* const engineContext = ScanJobs::Keep(std::move(job));
    uint32_t scanId = 0;
    const ExportResult status = ScanFile(messageFile_, engineContext, &scanId, nullptr);
    if (status != kExportSucceeded) {
        // No engine result will come for a refused scan, so its outcome is built from the status
        // and the message is answered at once on this thread.
        CompleteScan(connection, RefusedScan(engineContext, status, messageFile_));
        return;
    }
    ScanId = scanId;
}

// Zero means no scan is known to cancel. Reset runs either way, so a result already on its way is
// ignored.
void SmtpScanContext::CancelScan() {
    if (ScanId != 0) {
        EngineLibrary::CancelScan(ScanId);
    }
    Reset();
}

void SmtpScanContext::FinishScan(FilterConnection connection,
                                 const ScanContinuation& continuation) {
    // Checked again although EndEngineResult did so, because the message may have ended between
    // the request for the callback and the callback itself.
    if (continuation.Transfer != message_.load()) {
        Log(kLogTrace, u"Scan result for a message that has ended, ignored");
        return;
    }
    CompleteScan(connection, continuation.Outcome);
}

// Answers the host exactly once, with Accept or Reject. Results other than clean first go through
// the script event.
void SmtpScanContext::CompleteScan(FilterConnection connection, const ScanOutcome& outcome) {
    TakeOutcome(outcome);
    if (LastResult == static_cast<int32_t>(ScanResultCode::Clean)) {
        Log(kLogNotable, u"File %s is clean", messageFile_.c_str());
        Accept(connection);
    } else {
        std::u16string replyText;
        FormatStringW(replyText, u"Content was infected with %s", DetectedName.c_str());
        ScanResultRecord event;
        event.ResponseContent.Assign(replyText);
        // The configured action for this result is the starting value. Action and ResponseContent
        // are read from the record only after the event has been raised.
        event.Action = Actions.ActionFor(LastResult);
        event.Result = LastResult;
        RaiseSMTPScanResultEvent(SessionText, connection, event);
        // Only an explicit Allow lets the message in; any other value rejects it.
        if (event.Action == static_cast<int32_t>(ScanAction::Allow)) {
            Log(kLogWarning, u"File %s contained %s - allowing message by configuration",
                messageFile_.c_str(), DetectedName.c_str());
            Accept(connection);
        } else {
            Log(kLogWarning, u"File %s contained %s - rejecting message", messageFile_.c_str(),
                DetectedName.c_str());
            Reject(connection, kRejectReplyCode, event.ResponseContent.View());
        }
    }
    // Comes last because the log lines and the answer above still use messageFile_ and
    // DetectedName.
    Reset();
}

// The mark is written while the message is still held, before AcceptMessage lets it go on.
void SmtpScanContext::Accept(FilterConnection connection) {
    SMTPFilterHost::WriteText(connection, FilterProperty::kMessageProperty, kScannedMarkProperty,
                              kMarkValue);
    SMTPFilterHost::AcceptMessage(connection);
}

// Before StartScan nothing is held and the message may pass. Afterwards it is refused with the
// temporary code, so the sender can try again.
uint8_t SmtpScanContext::AnswerFailedStep(FilterConnection connection) {
    if (!holding_) {
        return kFilterPass;
    }
    Log(kLogError, u"File %s cannot be scanned - refusing message for now", messageFile_.c_str());
    if (ScanId != 0) {
        EngineLibrary::CancelScan(ScanId);
    }
    Reject(connection, kLocalErrorReplyCode, kLocalErrorText);
    Reset();
    // Hold, because the message was already answered by Reject and must not be passed as well.
    return kFilterHold;
}

// Code and text are set first, since RejectMessage is what ends the held message and they belong
// to that answer.
void SmtpScanContext::Reject(FilterConnection connection, int32_t replyCode,
                             std::u16string_view replyText) {
    SMTPFilterHost::WriteNumber(connection, FilterProperty::kRejectCode, nullptr, replyCode);
    SMTPFilterHost::WriteText(connection, FilterProperty::kReplyText, nullptr, replyText);
    SMTPFilterHost::RejectMessage(connection);
}

// The engine may send several events for a job; only one for which TakeMailEngineEvent returns
// true goes on to end the scan.
void SmtpScanContext::OnEngineEvent(ScanJob& job, uint32_t code,
                                    const EngineEventParameters& parameters) {
    if (TakeMailEngineEvent(job, code, parameters, ScanProtocol::Smtp)) {
        EndEngineResult(job);
    }
}

void SmtpScanContext::EndEngineResult(ScanJob& job) {
    // Done before the checks below, so that a stale or detached job gives its slot back too.
    Plugin().ReleaseScanSlot();
    // Ordered against the session's end, which detaches the context under the write lock.
    const ReadLockGuard lock(Plugin().SettingsLock());
    // Attached is tested first: without it the job's context must not be handed on.
    if (!Attached || job.Transfer != message_.load()) {
        return;
    }
    // Stored before the callback is requested, because the host may call back before
    // RequestCallback returns.
    const uint32_t ticket =
        ScanContinuations::Add({job.TakeContext(), job.Transfer, 0, job.Outcome});
    const int32_t status = SMTPFilterHost::RequestCallback(job.Connection, SMTPScanResultCallback,
                                                           ScanContinuations::AsArgument(ticket));
    if (status != 0) {
        job.Identity.Log(Plugin(), kLogWarning,
                         u"SMTPFilterRequestCallback failed error %d in EVENT_RESULT", status);
        // No callback will come to collect the entry, so it is removed here together with the
        // context it holds.
        ScanContinuations::Take(ticket);
    }
}

}  // namespace qnd
