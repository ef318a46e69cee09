/*
 * Runs one HTTP exchange against a component on a host made of fakes. RunProxy loads the
 * component, offers it the interfaces, starts it and drives the exchange while moving the host's
 * clock. The transcript is then reduced to a ProxyOutcome. The fakes are declared after the host,
 * so they are destroyed first, while the host still exists to take their fault reports.
 */
#include "outside/host/cli/ProxyRun.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "framework/util/TextConversion.h"
#include "outside/host/DataConsumerFake.h"
#include "outside/host/FakeHost.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/HttpFilterDriver.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/NotificationFake.h"
#include "outside/host/PermissionsFake.h"
#include "outside/host/SchedulerFake.h"
#include "outside/host/SchemaFake.h"
#include "outside/host/SettingsStoreFake.h"
#include "outside/host/UdbFake.h"

namespace qnd {
namespace {

// The limit is real time. Each turn of the wait loop takes up to 5 ms of real time and then moves
// the host's clock by 20 ms.
constexpr auto kRunLimit = std::chrono::seconds(60);
constexpr uint64_t kClockStepMilliseconds = 20;
constexpr auto kPollStep = std::chrono::milliseconds(5);

HttpExchange ExchangeOf(const ProxyRequest& request) {
    HttpExchange exchange;
    exchange.url = request.url;
    exchange.requestHeaders.Add(u"Accept", u"*/*");
    exchange.responseHeaders.Add(u"Content-Type", request.contentType);
    exchange.responseHeaders.Add(u"Content-Length",
                                 Utf8ToWide(std::to_string(request.body.size())));
    // A body of 40000 bytes in chunks of 16384 gives pieces of 16384, 16384 and 7232; an empty
    // body gives none. chunkBytes must be above 0, as the loop advances by it.
    for (size_t at = 0; at < request.body.size(); at += request.chunkBytes) {
        exchange.responseBody.push_back(request.body.substr(at, request.chunkBytes));
    }
    return exchange;
}

// A later head replaces an earlier one, while an abort, once seen, stays set.
ProxyOutcome OutcomeOf(const HttpTranscript& transcript, bool finished) {
    ProxyOutcome outcome;
    outcome.finished = finished;
    for (const ClientEvent& event : transcript.Events()) {
        if (event.kind == ClientEvent::Kind::kHead) {
            outcome.status = event.status;
            outcome.headers = event.headers;
        }
        outcome.aborted = outcome.aborted || event.kind == ClientEvent::Kind::kAbort;
    }
    outcome.body = transcript.Body();
    return outcome;
}

void PrintLog(const LoggingFake& logging) {
    for (const LoggingFake::Line& line : logging.Lines()) {
        std::fprintf(stderr, "log %u: %s\n", line.level, WideToUtf8(line.message).c_str());
    }
}

}  // namespace

ProxyOutcome RunProxy(const std::filesystem::path& component, const ProxyRequest& request) {
    FakeHost host;
    host.SetFaultHandler(
        [](const std::string& fault) { std::fprintf(stderr, "host fault: %s\n", fault.c_str()); });
    SettingsStoreFake store;
    LoggingFake logging;
    SchedulerFake scheduler;
    DataConsumerFake statistics;
    NotificationFake notification;
    HostCommunicationsFake communications;
    PermissionsFake permissions;
    UdbFake udb;
    SchemaFake schema;
    HTTPFilterHostFake http;
    if (host.Load(component.string()) != 0) {
        throw std::runtime_error("the component did not load: " + component.string());
    }
    for (FakeInterface* offered : std::initializer_list<FakeInterface*>{
             &store, &logging, &scheduler, &statistics, &notification, &communications,
             &permissions, &udb, &schema, &http}) {
        host.Offer(*offered);
    }
    host.Start();
    // This can be checked only after Start, and the running host has to be stopped before the
    // throw.
    if (http.Filter() == nullptr) {
        host.Stop();
        throw std::runtime_error("the component registered no HTTP filter");
    }
    ProxyOutcome outcome;
    {
        // The inner block destroys the driver before the host is stopped.
        HttpFilterDriver driver(http);
        const auto id = driver.Open(ExchangeOf(request));
        // The dripfeed runs on the host's clock, so the clock moves while the scan runs.
        const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
        bool finished = false;
        // The wait comes before the deadline check, so a close noticed in the last wait still
        // counts as finished.
        while (!(finished = driver.WaitClosed(id, kPollStep)) &&
               std::chrono::steady_clock::now() < deadline) {
            driver.Advance(kClockStepMilliseconds);
        }
        // Taken after a timeout too, so the outcome then holds whatever the client had received so
        // far.
        outcome = OutcomeOf(driver.Transcript(id), finished);
    }
    host.Stop();
    // Printed after Stop, so lines logged during shutdown are included.
    if (request.verbose) {
        PrintLog(logging);
    }
    return outcome;
}

}  // namespace qnd
