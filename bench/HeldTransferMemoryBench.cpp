// What the component itself holds in memory per HTTP transfer it holds: while a 10 MB body
// arrives (spooled to its file, most of it flowed early) and while the engine scans it. Counted
// by the allocation functions of this program, not by the process's resident size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/ComponentAllocations.h"
#include "bench/InstalledProxy.h"
#include "bench/ScanPathBodies.h"
#include "framework/util/SpoolBuffer.h"

namespace qnd::bench {
namespace {

using namespace std::chrono_literals;

constexpr size_t kHeldTransfers = 8;
constexpr size_t kBodyBytes = 10 * 1024 * 1024;
constexpr int64_t kMostBytesPerTransfer = SpoolBuffer::kDefaultThreshold + 256 * 1024;

bool AllIdle(HttpFilterDriver& driver, const std::vector<HttpFilterDriver::ConnectionId>& ids) {
    return std::ranges::all_of(ids, [&](auto id) { return driver.WaitIdle(id, 60s); });
}

void HttpHeldTransferMemory(benchmark::State& state) {
    // The engine scans until the client goes away.
    const HttpExchange clean = Response("QND-STANDIN-DELAY:600000;" + CleanBytes(kBodyBytes));
    InstalledProxy proxy({.engineReads = true});
    const ComponentAllocations allocations("QndEng.so");
    if (!allocations.Counting()) {
        state.SkipWithError("the component is not loaded");
        return;
    }
    HttpExchange exchange = clean;
    exchange.pacedBody = true;
    const size_t chunks = exchange.responseBody.size();
    int64_t most = 0;
    for (auto _ : state) {
        const int64_t before = allocations.LiveBytes();
        std::vector<HttpFilterDriver::ConnectionId> ids;
        for (size_t i = 0; i < kHeldTransfers; ++i) {
            HttpConnectionScript script;
            script.bodyBytesRecorded = false;
            script.exchanges.push_back(exchange);
            ids.push_back(proxy.driver->Open(std::move(script)));
        }
        // Each waits at its first chunk, then gets all but the end.
        bool arrived = AllIdle(*proxy.driver, ids);
        for (const auto id : ids) {
            proxy.driver->DeliverChunks(id, chunks);
        }
        arrived = AllIdle(*proxy.driver, ids) && arrived;
        const int64_t arriving = allocations.LiveBytes() - before;
        for (const auto id : ids) {
            proxy.driver->DeliverChunks(id);
        }
        const bool scanning = AllIdle(*proxy.driver, ids);
        const int64_t whileScanning = allocations.LiveBytes() - before;
        for (const auto id : ids) {
            proxy.driver->Disconnect(id);
        }
        if (!arrived || !scanning || !proxy.driver->WaitAllClosed(60s)) {
            state.SkipWithError("the held transfers did not go on");
            break;
        }
        most = std::max({most, arriving, whileScanning});
        state.counters["Arriving"] = static_cast<double>(arriving) / kHeldTransfers;
        state.counters["Scanning"] = static_cast<double>(whileScanning) / kHeldTransfers;
        proxy.driver.reset();  // one virtual clock at a time
        proxy.driver = std::make_unique<HttpFilterDriver>(proxy.httpHost);
    }
    state.counters["Bytes"] = static_cast<double>(most) / kHeldTransfers;
    state.counters["MaxBytes"] = static_cast<double>(kMostBytesPerTransfer);
}
BENCHMARK(HttpHeldTransferMemory)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace qnd::bench
