/*
 * Takes each message of an SMTP session from the host to the scanning engine and turns the result
 * into an accept or a reject. ScanMessage gives the message file to the engine and answers Hold.
 * The engine reports on its own thread, where OnEngineEvent only asks the host for a callback;
 * FinishScan and CompleteScan then act on the connection's thread. A scan refused at its start
 * goes straight to CompleteScan. Completion, cancelling and a failed step all end in Reset, which
 * moves to the next transfer so that a late result is recognised and dropped.
 */
#include "scanner/mail/SmtpScanContext.h"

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
#include "scanner/ScanStart.h"
#include "scanner/engine/EngineLibrary.h"
#include "scanner/mail/SmtpFilter.h"
#include "scanner/scripting/ScanResultRecord.h"
#include "scanner/scripting/ScriptEvents.h"

namespace qnd {
namespace {

// In SMTP a 5xx reply is final and a 4xx reply invites another try, so a rejected message gets 550
// and one that could not be scanned gets 451.
constexpr int32_t kRejectReplyCode = 550;
constexpr int32_t kLocalErrorReplyCode = 451;
constexpr char16_t kLocalErrorText[] = u"Requested action aborted: local error in processing";
constexpr char16_t kGreetingNote[] = u"\nQuendal AntiVirus for Halvorn is watching you";
constexpr char16_t kMarkValue[] = u"true";

// A double is compared as a double and any other tag by its word, so 0.0 and 0 both count as zero.
bool IsZero(const Value& number) {
    return number.Tag() == ValueType::kDouble ? number.AsDouble() == 0 : number.AsWord() == 0;
}

}  // namespace

SmtpScanContext::SmtpScanContext(ScanPlugin& plugin, uint32_t sessionKey)
    : ScanContext(plugin, sessionKey, u"SMTP") {
    plugin.AddSmtpInProgress(1);
}

SmtpScanContext::~SmtpScanContext() {
    Plugin().AddSmtpInProgress(-1);
}

void SmtpScanContext::Reset() {
    TakeScanSnapshot();
    // Replaces whatever a script set through the scan object's Enabled member, so such a change
    // lasts until the next reset.
    ScanEnabled = Plugin().IsSmtpScanActive();
    // Cleared after a message too, so OnServerResponse also relies on the reply state to keep the
    // note off later replies.
    greetingDone_ = false;
    holding_ = false;
    messageFile_.clear();
    // From here on the continuation of an earlier scan no longer matches the current transfer.
    BeginNextTransfer();
}

void SmtpScanContext::BeginSession(FilterConnection connection) {
    Reset();
    // A property the host cannot supply leaves its identity field as it was, and the session goes
    // on.
    if (const auto user = SMTPFilterHost::ReadProperty(connection, FilterProperty::kUser)) {
        FetchUserName(user->AsUInt32(), Identity.UserName);
    }
    if (const auto client = SMTPFilterHost::ReadText(connection, FilterProperty::kConnectionText)) {
        Identity.ClientText = *client;
    }
}

void SmtpScanContext::OnServerResponse(FilterConnection connection) {
    if (!ScanEnabled || greetingDone_) {
        return;
    }
    const auto state = SMTPFilterHost::ReadProperty(connection, FilterProperty::kSmtpReplyState);
    // A state that cannot be read is treated like a nonzero one: no note is added.
    if (!state || !IsZero(*state)) {
        return;
    }
    const auto reply = SMTPFilterHost::ReadText(connection, FilterProperty::kReplyText);
    if (!reply) {
        return;
    }
    // Tried again with the next greeting.
    greetingDone_ = SMTPFilterHost::WriteText(connection, FilterProperty::kReplyText, nullptr,
                                              *reply + kGreetingNote) == 0;
}

FilterAnswer SmtpScanContext::ScanMessage(FilterConnection connection) {
    if (!ScanEnabled) {
        return FilterAnswer::Pass;
    }
    const auto path = SMTPFilterHost::ReadText(connection, FilterProperty::kMessagePath);
    if (!path) {
        return FilterAnswer::Pass;
    }
    // Stored before the size check, which reads it; the later log lines name the file from here
    // until Reset clears it.
    messageFile_ = *path;
    if (IsOverSizeThreshold()) {
        Log(kLogTrace, u"File %s skipped - over size threshold for scanning", messageFile_.c_str());
        return FilterAnswer::Pass;
    }
    StartScan(connection);
    return FilterAnswer::Hold;
}

bool SmtpScanContext::IsOverSizeThreshold() const {
    if (!Options.SkipBigFiles) {
        return false;
    }
    // A size that cannot be read does not count as over the threshold, so the message is scanned
    // instead of skipped.
    const std::optional<uint64_t> size = ReadFileSizeByPath(messageFile_);
    return size && Options.IsBigFile(*size);
}

void SmtpScanContext::StartScan(FilterConnection connection) {
    // Set before any step that can raise: AnswerFailedStep passes a message that is not held, so
    // setting it later could let one in unscanned.
    holding_ = true;
    RaiseAtFaultPoint(FaultPoint::kSmtpScanStart);
    ScanStart start(Plugin(),
                    std::make_shared<ScanJob>(*this, CurrentTransfer(), connection, nullptr));
    RaiseAtFaultPoint(FaultPoint::kScanStarting);
    Plugin().CountSmtpScan();
    uint32_t scanId = 0;
    const ExportResult status = ScanFile(messageFile_, start.EngineContext(), &scanId, nullptr);
    if (status != kExportSucceeded) {
        // Completed within ScanMessage's own call: the message is already answered and the state
        // reset when Hold is returned. HandOver and the assignment of ScanId are left out for a
        // refused scan.
        CompleteScan(connection, RefusedScan(start, status, messageFile_));
        return;
    }
    start.HandOver();
    // CancelScan and AnswerFailedStep stop the engine by this number and take 0 as no scan to
    // stop.
    ScanId = scanId;
}

void SmtpScanContext::CancelScan() {
    if (ScanId != 0) {
        EngineLibrary::CancelScan(ScanId);
    }
    // Needed even after the engine was told to stop, because a result may already be waiting for
    // its callback.
    Reset();
}

void SmtpScanContext::FinishScan(FilterConnection connection,
                                 const ScanContinuation& continuation) {
    // The job was created with the transfer current at its start. If that was 4 and a cancel has
    // since moved the context on, the continuation still says 4 and must not decide the next
    // message.
    if (continuation.Transfer != CurrentTransfer()) {
        Log(kLogTrace, u"Scan result for a message that has ended, ignored");
        return;
    }
    CompleteScan(connection, continuation.Outcome);
}

void SmtpScanContext::CompleteScan(FilterConnection connection, const ScanOutcome& outcome) {
    // Declared outside the lambda because the reject below uses the reply text the event left in
    // it.
    ScanResultRecord event;
    const ScanVerdict verdict = VerdictOn(outcome, [&](int32_t action) {
        std::u16string replyText;
        FormatStringW(replyText, u"Content was infected with %s", DetectedName.c_str());
        event.ResponseContent.Assign(replyText);
        event.Action = action;
        event.Result = LastResult;
        RaiseSMTPScanResultEvent(SessionText, connection, event);
        return event.Action;
    });
    // Tested first, so a message without a verdict is refused for now whatever LastResult holds. A
    // clean result is then accepted whatever the other verdict is.
    if (verdict == ScanVerdict::None) {
        RefuseForNow(connection);
    } else if (LastResult == static_cast<int32_t>(ScanResultCode::Clean)) {
        Log(kLogNotable, u"File %s is clean", messageFile_.c_str());
        Accept(connection);
    } else if (verdict == ScanVerdict::Release) {
        Log(kLogWarning, u"File %s contained %s - allowing message by configuration",
            messageFile_.c_str(), DetectedName.c_str());
        Accept(connection);
    } else {
        Log(kLogWarning, u"File %s contained %s - rejecting message", messageFile_.c_str(),
            DetectedName.c_str());
        // If the event was raised and no script changed the text, a detection named Sample is
        // answered with 550 and "Content was infected with Sample".
        Reject(connection, kRejectReplyCode, event.ResponseContent.View());
    }
    // Last, since the log lines and replies above still need the file name that this clears.
    Reset();
}

void SmtpScanContext::Accept(FilterConnection connection) {
    // Unmarked, the message is scanned once more in the queue: nothing is lost.
    if (SMTPFilterHost::WriteText(connection, FilterProperty::kMessageProperty,
                                  kScannedMarkProperty, kMarkValue) != 0) {
        Log(kLogWarning, u"File %s could not be marked as scanned", messageFile_.c_str());
    }
    // Zero means failure here, while for the property writes zero means success.
    if (SMTPFilterHost::AcceptMessage(connection) == 0) {
        Log(kLogError, u"The host did not take the acceptance of file %s", messageFile_.c_str());
    }
}

FilterAnswer SmtpScanContext::AnswerFailedStep(FilterConnection connection) {
    if (!holding_) {
        return FilterAnswer::Pass;
    }
    if (ScanId != 0) {
        EngineLibrary::CancelScan(ScanId);
    }
    // Before the reset, which would clear the file name the refusal logs.
    RefuseForNow(connection);
    Reset();
    // Hold and not Pass, because the refusal has already answered the message.
    return FilterAnswer::Hold;
}

void SmtpScanContext::RefuseForNow(FilterConnection connection) {
    Log(kLogError, u"File %s cannot be scanned - refusing message for now", messageFile_.c_str());
    Reject(connection, kLocalErrorReplyCode, kLocalErrorText);
}

// If the code cannot be written, the text is not tried either, so our text is not set beside a
// code that is not ours.
void SmtpScanContext::Reject(FilterConnection connection, int32_t replyCode,
                             std::u16string_view replyText) {
    // The reply is the host's own then; the message is refused all the same.
    if (SMTPFilterHost::WriteNumber(connection, FilterProperty::kRejectCode, nullptr, replyCode) !=
            0 ||
        SMTPFilterHost::WriteText(connection, FilterProperty::kReplyText, nullptr, replyText) !=
            0) {
        Log(kLogWarning, u"Unable to set the reply to file %s", messageFile_.c_str());
    }
    if (SMTPFilterHost::RejectMessage(connection) == 0) {
        Log(kLogError, u"The host did not take the refusal of file %s", messageFile_.c_str());
    }
}

void SmtpScanContext::OnEngineEvent(ScanJob& job, uint32_t code,
                                    const EngineEventParameters& parameters) {
    if (TakeMailEngineEvent(job, code, parameters, ScanProtocol::Smtp)) {
        // Runs on an engine thread, so it does not answer the message itself; the ticket lets
        // SMTPScanResultCallback find the waiting entry on the connection's thread.
        EndEngineResult(job, [](FilterConnection connection, uint32_t ticket) {
            return static_cast<uint32_t>(SMTPFilterHost::RequestCallback(
                connection, SMTPScanResultCallback, ScanContinuations::AsArgument(ticket)));
        });
    }
}

}  // namespace qnd
