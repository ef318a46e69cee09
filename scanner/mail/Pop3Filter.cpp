#include "scanner/mail/Pop3Filter.h"

#include "framework/host/FilterConnectionRecord.h"
#include "framework/host/FilterProperties.h"
#include "framework/host/POP3FilterHost.h"
#include "scanner/FilterCallbacks.h"
#include "scanner/FilterRegistration.h"
#include "scanner/ScanPlugin.h"
#include "scanner/mail/Pop3ScanContext.h"

namespace qnd {
namespace {

constexpr char16_t kFilterName[] = u"POP3";

Pop3ScanContext* ContextOf(FilterConnection connection) {
    return static_cast<Pop3ScanContext*>(SessionOfConnection(connection));
}

// A step that raises lets the part pass, as nothing is held that it could overtake.
template <typename Step>
uint8_t Guarded(FilterConnection connection, Step step) {
    return GuardedFilterStep(ContextOf(connection), kFilterName, step, kPassAfterFailure);
}

uint8_t QND_HOSTCALL POP3FilterAcceptCallback() {
    return 1;
}

FilterSession QND_HOSTCALL POP3FilterSessionStartCallback(FilterConnection connection,
                                                          const char16_t* sessionText) {
    return StartFilterSession(
        kFilterName, sessionText,
        [connection] { return POP3FilterHost::ReadProperty(connection, FilterProperty::kSession); },
        [](const Value& session) {
            return ScanPlugin::Instance().OpenPop3ScanContext(
                session, ScanPlugin::ContextOpener::SessionStart);
        },
        [connection](Pop3ScanContext& context) { context.BeginSession(connection); });
}

void QND_HOSTCALL POP3FilterSessionEndCallback(FilterSession session) {
    EndFilterSession(kFilterName, session);
}

uint8_t QND_HOSTCALL POP3FilterClientCommandCallback(FilterConnection connection) {
    return Guarded(connection,
                   [&](Pop3ScanContext& context) { return context.OnClientCommand(connection); });
}

uint8_t QND_HOSTCALL POP3FilterServerResponseCallback(FilterConnection connection) {
    return Guarded(connection,
                   [&](Pop3ScanContext& context) { return context.OnServerResponse(connection); });
}

uint8_t QND_HOSTCALL FilterMessageData(FilterConnection connection, const uint8_t* data,
                                       uint32_t length) {
    return GuardedFilterStep(
        ContextOf(connection), kFilterName,
        [&](Pop3ScanContext& context) {
            return context.FilterMessageData(connection, data, length);
        },
        [&](Pop3ScanContext& context) {
            return context.AnswerFailedMessageData(connection, data, length);
        });
}

void QND_HOSTCALL POP3FilterCancelCallback(FilterConnection connection) {
    Guarded(connection, [](Pop3ScanContext& context) {
        context.CancelScan();
        return FilterAnswer::Pass;
    });
}

POP3FilterDescriptor MakeDescriptor() {
    auto descriptor = NewFilterDescriptor<POP3FilterDescriptor>();
    descriptor.accept = POP3FilterAcceptCallback;
    descriptor.sessionStart = POP3FilterSessionStartCallback;
    descriptor.sessionEnd = POP3FilterSessionEndCallback;
    descriptor.clientCommand = POP3FilterClientCommandCallback;
    descriptor.serverResponse = POP3FilterServerResponseCallback;
    descriptor.messageData = FilterMessageData;
    descriptor.cancel = POP3FilterCancelCallback;
    return descriptor;
}

// The host keeps the record's address.
POP3FilterDescriptor filterDescriptor = MakeDescriptor();

}  // namespace

int32_t RegisterPOP3Filter() {
    return RegisterWithHost(POP3FilterHost::RegisterFilter,
                            u"Provides AV scanning for POP3 traffic", filterDescriptor);
}

void QND_HOSTCALL POP3ScanResultCallback(FilterConnection connection, void* ticket) {
    ContinueWaiting<Pop3ScanContext>(
        ScanContinuations::TicketOf(ticket), kFilterName, connection,
        [connection](Pop3ScanContext& context, const ScanContinuation& waiting) {
            context.FinishScan(connection, waiting);
        });
}

}  // namespace qnd
