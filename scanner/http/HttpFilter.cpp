#include "scanner/http/HttpFilter.h"

#include "framework/host/FilterConnectionRecord.h"
#include "framework/host/FilterProperties.h"
#include "framework/host/HTTPFilterHost.h"
#include "scanner/FilterCallbacks.h"
#include "scanner/FilterRegistration.h"
#include "scanner/ScanContinuations.h"
#include "scanner/ScanPlugin.h"
#include "scanner/http/HttpScanContext.h"

namespace qnd {
namespace {

constexpr char16_t kFilterName[] = u"HTTP";

HttpScanContext* ContextOf(FilterConnection connection) {
    return static_cast<HttpScanContext*>(SessionOfConnection(connection));
}

// Every callback first aborts a transfer whose result the host would not bring back.
template <typename Step>
uint8_t Guarded(FilterConnection connection, Step step) {
    return GuardedFilterStep(
        ContextOf(connection), kFilterName,
        [connection, &step](HttpScanContext& context) {
            context.AbortIfResultRefused(connection);
            return step(context);
        },
        [connection](HttpScanContext& context) { return context.AnswerFailedStep(connection); });
}

uint8_t QND_HOSTCALL HTTPFilterAcceptCallback() {
    return 1;
}

FilterSession QND_HOSTCALL HTTPFilterSessionStartCallback(FilterConnection connection,
                                                          const char16_t* sessionText) {
    return StartFilterSession(
        kFilterName, sessionText,
        [connection] { return HTTPFilterHost::ReadProperty(connection, FilterProperty::kSession); },
        [](const Value& session) {
            return ScanPlugin::Instance().OpenHttpScanContext(
                session, ScanPlugin::ContextOpener::SessionStart);
        },
        [](HttpScanContext&) {});
}

void QND_HOSTCALL HTTPFilterSessionEndCallback(FilterSession session) {
    EndFilterSession(kFilterName, session);
}

uint8_t QND_HOSTCALL HTTPFilterRequestHeadersCallback(FilterConnection connection, uintptr_t,
                                                      uintptr_t, uintptr_t) {
    return Guarded(connection,
                   [&](HttpScanContext& context) { return context.OnRequestHeaders(connection); });
}

uint8_t QND_HOSTCALL HTTPFilterRequestDataCallback(FilterConnection connection, uintptr_t,
                                                   uintptr_t) {
    return Guarded(connection, [](HttpScanContext& context) { return context.OnRequestData(); });
}

uint8_t QND_HOSTCALL HTTPFilterResponseHeadersCallback(FilterConnection connection,
                                                       uintptr_t status, uintptr_t data,
                                                       uintptr_t length) {
    return Guarded(connection, [&](HttpScanContext& context) {
        return context.OnResponseHeaders(connection, static_cast<uint32_t>(status),
                                         reinterpret_cast<const uint8_t*>(data),
                                         static_cast<uint32_t>(length));
    });
}

uint8_t QND_HOSTCALL HTTPFilterResponseDataCallback(FilterConnection connection,
                                                    const uint8_t* data, uint32_t length) {
    return Guarded(connection, [&](HttpScanContext& context) {
        return context.OnResponseData(connection, data, length);
    });
}

uint8_t QND_HOSTCALL HTTPFilterCloseCallback(FilterConnection connection) {
    Guarded(connection, [](HttpScanContext& context) {
        context.OnClose();
        return FilterAnswer::Pass;
    });
    return 1;
}

template <typename Step>
void Continue(uint32_t ticket, FilterConnection connection, Step step) {
    ContinueWaiting<HttpScanContext>(ticket, kFilterName, connection, step);
}

HTTPFilterDescriptor MakeDescriptor() {
    auto descriptor = NewFilterDescriptor<HTTPFilterDescriptor>();
    descriptor.accept = HTTPFilterAcceptCallback;
    descriptor.sessionStart = HTTPFilterSessionStartCallback;
    descriptor.sessionEnd = HTTPFilterSessionEndCallback;
    descriptor.requestHeaders = HTTPFilterRequestHeadersCallback;
    descriptor.requestData = HTTPFilterRequestDataCallback;
    descriptor.responseHeaders = HTTPFilterResponseHeadersCallback;
    descriptor.responseData = HTTPFilterResponseDataCallback;
    descriptor.close = HTTPFilterCloseCallback;
    return descriptor;
}

// The host keeps the record's address.
HTTPFilterDescriptor filterDescriptor = MakeDescriptor();

}  // namespace

int32_t RegisterHTTPFilter() {
    return RegisterWithHost(HTTPFilterHost::RegisterFilter,
                            u"Provides AV scanning for HTTP traffic", filterDescriptor);
}

void QND_HOSTCALL HTTPScanResultCallback(FilterConnection connection, uint32_t ticket, void*) {
    Continue(ticket, connection,
             [connection](HttpScanContext& context, const ScanContinuation& waiting) {
                 context.FinishScan(connection, waiting);
             });
}

void QND_HOSTCALL HostDripfeedCallbackFunc(FilterConnection connection, uint32_t ticket, void*) {
    ScanPlugin::Instance().Log(kLogTrace, u"in HostDripfeedCallbackFunc");
    Continue(ticket, connection,
             [connection](HttpScanContext& context, const ScanContinuation& waiting) {
                 context.Dripfeed(connection, waiting);
             });
}

}  // namespace qnd
