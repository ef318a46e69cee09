#include "scanner/mail/SmtpFilter.h"

#include "framework/host/FilterConnectionRecord.h"
#include "framework/host/FilterProperties.h"
#include "framework/host/SMTPFilterHost.h"
#include "scanner/FilterCallbacks.h"
#include "scanner/FilterRegistration.h"
#include "scanner/ScanPlugin.h"
#include "scanner/mail/SmtpScanContext.h"

namespace qnd {
namespace {

constexpr char16_t kFilterName[] = u"SMTP";

SmtpScanContext* ContextOf(FilterConnection connection) {
    return static_cast<SmtpScanContext*>(SessionOfConnection(connection));
}

// A step that raises lets the part pass, as nothing is held that it could overtake.
template <typename Step>
uint8_t Guarded(FilterConnection connection, Step step) {
    return GuardedFilterStep(ContextOf(connection), kFilterName, step, kPassAfterFailure);
}

uint8_t QND_HOSTCALL SMTPFilterAcceptCallback() {
    return 1;
}

FilterSession QND_HOSTCALL SMTPFilterSessionStartCallback(FilterConnection connection,
                                                          const char16_t* sessionText) {
    return StartFilterSession(
        kFilterName, sessionText,
        [connection] { return SMTPFilterHost::ReadProperty(connection, FilterProperty::kSession); },
        [](const Value& session) {
            return ScanPlugin::Instance().OpenSmtpScanContext(
                session, ScanPlugin::ContextOpener::SessionStart);
        },
        [connection](SmtpScanContext& context) { context.BeginSession(connection); });
}

void QND_HOSTCALL SMTPFilterSessionEndCallback(FilterSession session) {
    EndFilterSession(kFilterName, session);
}

// Every client command passes.
uint8_t QND_HOSTCALL SMTPFilterClientCommandCallback(FilterConnection) {
    return ToHost(FilterAnswer::Pass);
}

uint8_t QND_HOSTCALL SMTPFilterServerResponseCallback(FilterConnection connection) {
    Guarded(connection, [connection](SmtpScanContext& context) {
        context.OnServerResponse(connection);
        return FilterAnswer::Pass;
    });
    return ToHost(FilterAnswer::Pass);
}

uint8_t QND_HOSTCALL SMTPFilterMessageCallback(FilterConnection connection) {
    return GuardedFilterStep(
        ContextOf(connection), kFilterName,
        [connection](SmtpScanContext& context) { return context.ScanMessage(connection); },
        [connection](SmtpScanContext& context) { return context.AnswerFailedStep(connection); });
}

void QND_HOSTCALL SMTPFilterCancelCallback(FilterConnection connection) {
    Guarded(connection, [](SmtpScanContext& context) {
        context.CancelScan();
        return FilterAnswer::Pass;
    });
}

SMTPFilterDescriptor MakeDescriptor() {
    auto descriptor = NewFilterDescriptor<SMTPFilterDescriptor>();
    descriptor.accept = SMTPFilterAcceptCallback;
    descriptor.sessionStart = SMTPFilterSessionStartCallback;
    descriptor.sessionEnd = SMTPFilterSessionEndCallback;
    descriptor.clientCommand = SMTPFilterClientCommandCallback;
    descriptor.serverResponse = SMTPFilterServerResponseCallback;
    descriptor.message = SMTPFilterMessageCallback;
    descriptor.cancel = SMTPFilterCancelCallback;
    return descriptor;
}

// The host keeps the record's address.
SMTPFilterDescriptor filterDescriptor = MakeDescriptor();

}  // namespace

int32_t RegisterSMTPFilter() {
    return RegisterWithHost(SMTPFilterHost::RegisterFilter,
                            u"Provides AV scanning for SMTP traffic", filterDescriptor);
}

void QND_HOSTCALL SMTPScanResultCallback(FilterConnection connection, void* argument) {
    ContinueWaiting<SmtpScanContext>(
        ScanContinuations::TicketOf(argument), kFilterName, connection,
        [connection](SmtpScanContext& context, const ScanContinuation& waiting) {
            context.FinishScan(connection, waiting);
        });
}

}  // namespace qnd
