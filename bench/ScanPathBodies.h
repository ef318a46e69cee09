// The bodies and scripts the scan-path benchmarks send through the proxies.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "outside/host/HttpConnectionScript.h"
#include "platform/File.h"
#include "platform/TextConversion.h"
#include "scanner/ScanContext.h"

namespace qnd::bench {

// What the host hands the filter at a time.
inline constexpr size_t kHostPieceBytes = 16384;

// Bytes that no marker of the stand-in engine appears in, in lines as a mail body has them.
inline std::string CleanBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = i % 64 == 62 ? '\r' : i % 64 == 63 ? '\n' : static_cast<char>('a' + i % 23);
    }
    return bytes;
}

inline std::vector<std::string> Pieces(const std::string& bytes, size_t piece) {
    std::vector<std::string> pieces;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        pieces.push_back(bytes.substr(at, piece));
    }
    return pieces;
}

inline HttpExchange Response(const std::string& body) {
    HttpExchange exchange;
    exchange.url = u"http://www.example.test/file.bin";
    exchange.responseHeaders.Add(u"Content-Type", u"application/octet-stream");
    exchange.responseHeaders.Add(u"Content-Length", Utf8ToWide(std::to_string(body.size())));
    exchange.responseBody = Pieces(body, kHostPieceBytes);
    return exchange;
}

// What the filter does with a body at least costs a spool: the host's pieces written to a file in
// the same folder, read back in the pieces that are sent, and the file deleted.
inline void WriteThenRead(const std::vector<std::string>& pieces) {
    std::string path;
    File file = CreateTemporaryFile("bench", path);
    for (const std::string& piece : pieces) {
        file.WriteAll(piece.data(), piece.size());
    }
    file.Seek(0);
    // In the pieces the filter sends.
    char piece[kSendPieceBytes];
    while (file.Read(piece, sizeof piece) > 0) {
        benchmark::DoNotOptimize(piece);
    }
    file.Close();
    ::unlink(path.c_str());
}

}  // namespace qnd::bench
