// The POP3 filter's scan path through the stand-in host's POP3 proxy: a message's throughput with
// scanning on and off against writing and reading the same bytes through a file. The engine
// answers Clean without reading unless the case says otherwise.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

#include "bench/InstalledProxy.h"
#include "bench/ScanPathBodies.h"
#include "outside/host/Pop3Download.h"

namespace qnd::bench {
namespace {

using namespace std::chrono_literals;

enum class Pop3Path { FileBaseline, ScanOff, ScanOn, ScanOnEngineReads };

// CleanBytes yields only letters and line ends, so this sequence occurs once in a message, at its
// very end.
constexpr char kEndOfData[] = "\r\n.\r\n";
constexpr double kRetrieve = 4;

Pop3SessionScript Download(const std::vector<std::string>& chunks) {
    static std::atomic<uint32_t> nextSession{0x4000};
    Pop3SessionScript script;
    // Each call takes the next number from 0x4000 up, so no two downloads of a run share a
    // session.
    script.sessionId = nextSession++;
    script.commands.push_back({kRetrieve, u"+OK\r\n", chunks});
    return script;
}

void Pop3Message(benchmark::State& state, Pop3Path path, size_t size) {
    const std::string message = "Subject: s\r\n\r\n" + CleanBytes(size) + kEndOfData;
    // For size 1048576 the message has 14 bytes of header and 5 of ending more, 1048595 in all: 64
    // full pieces of 16384 and a last one of 19.
    const std::vector<std::string> chunks = Pieces(message, kHostPieceBytes);
    if (path == Pop3Path::FileBaseline) {
        for (auto _ : state) {
            WriteThenRead(chunks);
        }
    } else {
        InstalledProxy proxy({.httpScanning = true,
                              .pop3Scanning = path != Pop3Path::ScanOff,
                              .engineReads = path == Pop3Path::ScanOnEngineReads});
        for (auto _ : state) {
            state.PauseTiming();
            // Building the script copies every chunk, up to 64 MB, so it is done with the timer
            // stopped.
            auto download = std::make_unique<Pop3Download>(proxy.pop3Host, Download(chunks));
            state.ResumeTiming();
            const bool whole = download->WaitReceivedEnd(kEndOfData, 120s);
            state.PauseTiming();
            // The transcript starts with the reply line, then the message byte for byte. After a
            // timeout the comparison is skipped.
            const bool exact = whole && download->Received() == "+OK\r\n" + message;
            // Destroyed while the timer is stopped, so that neither the comparison nor the
            // teardown counts as transfer time.
            download.reset();
            state.ResumeTiming();
            if (!exact) {
                state.SkipWithError("the message did not arrive whole");
                break;
            }
        }
    }
    // Counts the header and the end marker too, for the baseline as well, so the cases' rates
    // compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * message.size()));
}

// The first case of a group is its baseline.
const bool pop3MessagesRegistered = [] {
    // Two sizes times four paths give eight benchmarks, named like "Pop3Message1MB/ScanOff"; the
    // larger size runs 5 iterations instead of 40.
    for (const auto& [group, size, iterations] :
         {std::tuple{"Pop3Message1MB", size_t{1} << 20, 40},
          std::tuple{"Pop3Message64MB", size_t{64} << 20, 5}}) {
        for (const auto& [name, path] :
             {std::pair{"FileBaseline", Pop3Path::FileBaseline},
              std::pair{"ScanOff", Pop3Path::ScanOff}, std::pair{"ScanOn", Pop3Path::ScanOn},
              std::pair{"ScanOnEngineReads", Pop3Path::ScanOnEngineReads}}) {
            benchmark::RegisterBenchmark((std::string(group) + "/" + name).c_str(), Pop3Message,
                                         path, size)
                ->Iterations(iterations)
                ->UseRealTime();
        }
    }
    // The value itself is not used: initialising the constant is what runs the registration at
    // start-up.
    return true;
}();

}  // namespace
}  // namespace qnd::bench
