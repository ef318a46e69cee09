/*
 * Runs one exchange through the component's filter and condenses the transcript into a
 * ProxyOutcome. RunProxy sets up the fakes and the component, opens a connection and hands it to
 * RunConnection, which alternates between waiting in real time while work is under way and jumping
 * the simulated clock when there is none. A connection that does not close by itself is
 * disconnected before its transcript is read. The order of destruction matters: driver and engine
 * reference go before the component stops, and the fakes outlive it.
 */
#include "outside/host/cli/ProxyRun.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "outside/engine/StandInEngine.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/HttpFilterDriver.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/RunningComponent.h"
#include "outside/host/SchemaFake.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

// Real time, unlike the driver's clock, so that a hanging component cannot hold the command
// forever.
constexpr auto kRunLimit = std::chrono::seconds(60);
constexpr auto kPollStep = std::chrono::milliseconds(5);
constexpr auto kCloseLimit = std::chrono::seconds(10);

// The stand-in engine's count of running scans, read from the library the component loaded; 0
// when the component loaded none or another engine.
class EngineScans {
  public:
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so this never
    // loads an engine itself.
    explicit EngineScans(const std::filesystem::path& library)
        : library_(dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        if (library_ != nullptr) {
            count_ = reinterpret_cast<decltype(&StandInEngine_ScansInFlight)>(
                dlsym(library_, "StandInEngine_ScansInFlight"));
        }
    }
    ~EngineScans() {
        if (library_ != nullptr) {
            dlclose(library_);  // drops only the reference taken here
        }
    }
    EngineScans(const EngineScans&) = delete;
    EngineScans& operator=(const EngineScans&) = delete;

    uint32_t Running() const { return count_ != nullptr ? count_() : 0; }

  private:
    void* library_;
    decltype(&StandInEngine_ScansInFlight) count_ = nullptr;
};

enum class RunEnd { kClosed, kStalled, kStopped };

// A scan starts only on the connection's thread, and its result is queued there before the scan
// stops counting as running: so an idle connection and then no running scan mean that nothing
// will happen before the next timer.
bool NothingLeftToDo(HttpFilterDriver& driver, HttpFilterDriver::ConnectionId id,
                     const EngineScans& scans) {
    // The order counts: if the scans were read first, the connection could start one between the
    // two checks and a timer would fire too early.
    return driver.WaitIdle(id, std::chrono::milliseconds(0)) && scans.Running() == 0;
}

RunEnd RunConnection(HttpFilterDriver& driver, HttpFilterDriver::ConnectionId id,
                     const EngineScans& scans, const std::function<bool()>& stop) {
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    for (;;) {
        // Taken before the closed check. The other way round, a connection closing in between
        // would look idle yet open, and with no timer left it would be reported as stalled.
        const bool quiet = NothingLeftToDo(driver, id, scans);
        if (driver.WaitClosed(id, std::chrono::milliseconds(0))) {
            return RunEnd::kClosed;
        }
        if (stop() || std::chrono::steady_clock::now() > deadline) {
            return RunEnd::kStopped;
        }
        if (!quiet) {
            // Work is still under way, so the simulated clock stands still and only a short real
            // wait passes.
            driver.WaitClosed(id, kPollStep);
        } else if (!driver.Clock().AdvanceToNextTimer()) {
            return RunEnd::kStalled;
        }
    }
}

HttpExchange ExchangeOf(const ProxyRequest& request) {
    HttpExchange exchange;
    exchange.url = request.url;
    exchange.requestHeaders.Add(u"Accept", u"*/*");
    exchange.responseHeaders.Add(u"Content-Type", request.contentType);
    exchange.responseHeaders.Add(u"Content-Length",
                                 Utf8ToWide(std::to_string(request.body.size())));
    // A body of 40000 bytes with the default size gives pieces of 16384, 16384 and 7232; an empty
    // body gives none. chunkBytes must be above 0, or the loop would not move on.
    for (size_t at = 0; at < request.body.size(); at += request.chunkBytes) {
        exchange.responseBody.push_back(request.body.substr(at, request.chunkBytes));
    }
    return exchange;
}

ProxyOutcome OutcomeOf(const HttpTranscript& transcript, bool finished) {
    ProxyOutcome outcome;
    outcome.finished = finished;
    for (const ClientEvent& event : transcript.Events()) {
        if (event.kind == ClientEvent::Kind::kHead) {
            outcome.status = event.status;
            outcome.headers = event.headers;
        }
        // Once seen, an abort stays set, whatever events follow it.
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

ProxyOutcome RunProxy(const InstalledFolder& folder, const ProxyRequest& request,
                      const std::function<bool()>& stop) {
    // Declared before the component so that they are destroyed after it, as it holds pointers to
    // both.
    SchemaFake schema;
    HTTPFilterHostFake http;
    RunningComponent running(folder.Component(), {.filterHosts = {&schema, &http},
                                                  .preset = {},
                                                  .faultHandler = [](const std::string& fault) {
                                                      std::fprintf(stderr, "host fault: %s\n",
                                                                   fault.c_str());
                                                  }});
    if (http.Filter() == nullptr) {
        throw std::runtime_error("the component registered no HTTP filter");
    }
    // Lives outside the block so that the result survives while the driver and the engine
    // reference are gone before Stop.
    ProxyOutcome outcome;
    {
        // Must come after the component has started, since the engine is found only if it is
        // already loaded.
        const EngineScans scans(folder.Engine());
        HttpFilterDriver driver(http);
        const auto id = driver.Open(ExchangeOf(request));
        const RunEnd end = RunConnection(driver, id, scans, stop);
        if (end != RunEnd::kClosed) {
            // The client goes: the close cancels a running scan and drops the spooled body.
            driver.Disconnect(id);
            driver.WaitClosed(id, kCloseLimit);
        }
        // Judged by how the run ended, so a close brought about by the Disconnect above does not
        // count as finished.
        outcome = OutcomeOf(driver.Transcript(id), end == RunEnd::kClosed);
        outcome.stalled = end == RunEnd::kStalled;
    }
    running.Stop();
    // Printed after Stop so that lines logged during shutdown are included.
    if (request.verbose) {
        PrintLog(running.logging);
    }
    return outcome;
}

}  // namespace qnd
