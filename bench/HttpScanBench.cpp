// The HTTP filter's scan path through the stand-in host's proxy: throughput with scanning on and
// off against writing and reading the same bytes through a file, transfers per second over many
// sessions, and the time scanning adds before the client's first byte. Unless a case says
// otherwise the engine answers Clean without reading, so that the figures are the filter's own.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>

#include "bench/InstalledProxy.h"
#include "bench/ScanPathBodies.h"

namespace qnd::bench {
namespace {

using namespace std::chrono_literals;

enum class Path { FileBaseline, ScanOff, ScanOn, ScanOnEngineReads };

constexpr auto kTransferWait = 120s;

// Sessions the component has seen end are not reused, so every connection gets a new one.
uint32_t NextSessionId() {
    static std::atomic<uint32_t> next{1000};
    return next++;
}

HttpConnectionScript Script(const HttpExchange& exchange, size_t exchanges, bool bodyRecorded) {
    HttpConnectionScript script;
    script.sessionId = NextSessionId();
    script.bodyBytesRecorded = bodyRecorded;
    script.exchanges.assign(exchanges, exchange);
    return script;
}

ProxySetup SetupFor(Path path) {
    return {.httpScanning = path != Path::ScanOff,
            .pop3Scanning = true,
            .engineReads = path == Path::ScanOnEngineReads};
}

// One transfer with the body kept, to show that the client gets it whole.
bool DeliversWhole(InstalledProxy& proxy, const HttpExchange& exchange, const std::string& body) {
    const auto id = proxy.driver->Open(Script(exchange, 1, true));
    return proxy.driver->WaitClosed(id, kTransferWait) &&
           proxy.driver->Transcript(id).Body() == body;
}

// A fresh driver lets go of the connections that have ended, with their scripts and threads.
void ForgetConnections(benchmark::State& state, InstalledProxy& proxy) {
    state.PauseTiming();
    proxy.driver.reset();  // one virtual clock at a time
    proxy.driver = std::make_unique<HttpFilterDriver>(proxy.httpHost);
    state.ResumeTiming();
}

void HttpBody(benchmark::State& state, Path path, size_t size, double maxRatio) {
    const std::string body = CleanBytes(size);
    const HttpExchange exchange = Response(body);
    if (path == Path::FileBaseline) {
        for (auto _ : state) {
            WriteThenRead(exchange.responseBody);
        }
    } else {
        InstalledProxy proxy(SetupFor(path));
        if (!DeliversWhole(proxy, exchange, body)) {
            state.SkipWithError("the body did not arrive whole");
            return;
        }
        for (auto _ : state) {
            state.PauseTiming();
            HttpConnectionScript script = Script(exchange, 1, false);
            state.ResumeTiming();
            if (!proxy.driver->WaitClosed(proxy.driver->Open(std::move(script)), kTransferWait)) {
                state.SkipWithError("a transfer did not end");
                break;
            }
            ForgetConnections(state, proxy);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    if (maxRatio > 0) {
        state.counters["MaxRatio"] = maxRatio;
    }
}

constexpr size_t k10KB = 10 * 1024;
constexpr size_t k1MB = 1024 * 1024;
constexpr size_t k64MB = 64 * k1MB;

struct BodyCase {
    const char* name;
    Path path;
    double maxRatio;  // 0: none
};

// The first case of a group is its baseline. A small body is measured against the proxy without
// scanning, a large one against the spool's own file work.
const bool httpBodiesRegistered = [] {
    const auto add = [](const std::string& group, size_t size, int iterations,
                        std::initializer_list<BodyCase> cases) {
        for (const BodyCase& body : cases) {
            benchmark::RegisterBenchmark((group + "/" + body.name).c_str(), HttpBody, body.path,
                                         size, body.maxRatio)
                ->Iterations(iterations)
                ->UseRealTime();
        }
    };
    add("Http10KB", k10KB, 300,
        {{"ScanOff", Path::ScanOff, 0},
         {"FileBaseline", Path::FileBaseline, 0},
         {"ScanOn", Path::ScanOn, 2},
         {"ScanOnEngineReads", Path::ScanOnEngineReads, 0}});
    add("Http1MB", k1MB, 40,
        {{"FileBaseline", Path::FileBaseline, 0},
         {"ScanOff", Path::ScanOff, 0},
         {"ScanOn", Path::ScanOn, 0},
         {"ScanOnEngineReads", Path::ScanOnEngineReads, 0}});
    add("Http64MB", k64MB, 5,
        {{"FileBaseline", Path::FileBaseline, 0},
         {"ScanOff", Path::ScanOff, 0},
         {"ScanOn", Path::ScanOn, 1.25},
         {"ScanOnEngineReads", Path::ScanOnEngineReads, 0}});
    return true;
}();

constexpr size_t kSessionTransfers = 4096;

// The same number of 10 KB transfers spread over that many sessions at once, each session's one
// after the other: the time falls as the sessions scale.
void HttpSessions(benchmark::State& state) {
    const auto sessions = static_cast<size_t>(state.range(0));
    const HttpExchange exchange = Response(CleanBytes(k10KB));
    InstalledProxy proxy(SetupFor(Path::ScanOn));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<HttpConnectionScript> scripts;
        for (size_t i = 0; i < sessions; ++i) {
            scripts.push_back(Script(exchange, kSessionTransfers / sessions, false));
        }
        state.ResumeTiming();
        for (HttpConnectionScript& script : scripts) {
            proxy.driver->Open(std::move(script));
        }
        if (!proxy.driver->WaitAllClosed(kTransferWait)) {
            state.SkipWithError("the transfers did not end");
            break;
        }
        ForgetConnections(state, proxy);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSessionTransfers));
    if (sessions == 64) {
        // At least 8 times the rate of one session.
        state.counters["MaxRatio"] = 0.125;
    }
}
BENCHMARK(HttpSessions)->Arg(1)->Arg(8)->Arg(64)->Arg(256)->Iterations(3)->UseRealTime();

// From the connection's start to the response head reaching the client; a body this small goes
// out with the head.
void HttpFirstByte(benchmark::State& state, Path path) {
    const HttpExchange exchange = Response(CleanBytes(4096));
    InstalledProxy proxy(SetupFor(path));
    for (auto _ : state) {
        state.PauseTiming();
        HttpConnectionScript script = Script(exchange, 1, false);
        state.ResumeTiming();
        HttpConnection& connection =
            proxy.driver->Connection(proxy.driver->Open(std::move(script)));
        const auto deadline = std::chrono::steady_clock::now() + kTransferWait;
        while (!connection.HeadSent() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        state.PauseTiming();
        const bool ended = connection.HeadSent() && connection.WaitClosed(kTransferWait);
        state.ResumeTiming();
        if (!ended) {
            state.SkipWithError("the response did not arrive");
            break;
        }
        ForgetConnections(state, proxy);
    }
}
BENCHMARK_CAPTURE(HttpFirstByte, ScanOff, Path::ScanOff)->Iterations(300)->UseRealTime();
BENCHMARK_CAPTURE(HttpFirstByte, ScanOn, Path::ScanOn)->Iterations(300)->UseRealTime();

}  // namespace
}  // namespace qnd::bench
