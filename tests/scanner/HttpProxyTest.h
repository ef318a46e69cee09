// The installed component behind the stand-in host's HTTP proxy, with the stand-in engine: the
// fixture and the helpers of the tests that play responses through it.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "outside/host/EventManagementFake.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/HttpFilterDriver.h"
#include "outside/host/SchemaFake.h"
#include "tests/scanner/InstalledComponentTest.h"

namespace qnd::test {

using Kind = ClientEvent::Kind;

// Response builds an exchange, Pass plays it on a connection of its own, and EndedOnce and HeadOf
// examine the transcript that comes back. Tests put settings into the inherited store and then
// call StartProxy, which creates the driver that Pass needs. TearDown adds a check to each test:
// connections must close and the in-progress counter must return to 0.
inline constexpr char16_t kHttp[] = u"Quendal AV for Halvorn\\Scan Settings\\HTTP Settings";
inline constexpr char16_t kPages[] =
    u"Quendal AV for Halvorn\\Scan Settings\\HTTP Settings\\Result Page Mappings";
inline constexpr char16_t kScan[] = u"Quendal AV for Halvorn\\Scan Settings";
inline constexpr char16_t kActions[] =
    u"Quendal AV for Halvorn\\Scan Settings\\Scan Result Settings";
inline constexpr char16_t kInProgress[] = u"HTTP Scans in progress";
inline constexpr size_t kPiece = 8192;

// Bytes that no marker of the stand-in engine appears in.
inline std::string CleanBytes(size_t size, char seed = 'a') {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        // Repeats every 23 bytes, which does not divide 8192: the second full piece starts with
        // 'e', not 'a', so swapped pieces show up in a comparison.
        bytes[i] = static_cast<char>(seed + i % 23);
    }
    return bytes;
}

inline std::vector<std::string> Chunks(const std::string& body, size_t chunk) {
    std::vector<std::string> chunks;
    // An empty body gives no chunks, and the last chunk may be short: 10000 bytes by 4096 give
    // 4096, 4096 and 1808. The chunk size must not be 0, or the loop would not advance.
    for (size_t at = 0; at < body.size(); at += chunk) {
        chunks.push_back(body.substr(at, chunk));
    }
    return chunks;
}

inline HttpExchange Response(const std::string& body, size_t chunk = 4096,
                             const std::u16string& type = u"application/octet-stream") {
    HttpExchange exchange;
    exchange.url = u"http://www.example.test/file.bin";
    exchange.requestHeaders.Add(u"Range", u"bytes=0-99");
    exchange.responseHeaders.Add(u"Content-Type", type);
    exchange.responseHeaders.Add(u"Content-Length", Utf8ToWide(std::to_string(body.size())));
    exchange.responseBody = Chunks(body, chunk);
    return exchange;
}

inline bool EndedOnce(const HttpTranscript& transcript) {
    const auto events = transcript.Events();
    // The end must also be the last event, so anything sent after it fails the check.
    return transcript.Count(Kind::kEnd) == 1 && !events.empty() &&
           events.back().kind == Kind::kEnd && transcript.Count(Kind::kAbort) == 0;
}

inline const ClientEvent* HeadOf(const HttpTranscript& transcript,
                                 std::vector<ClientEvent>& events) {
    events = transcript.Events();
    for (const ClientEvent& event : events) {
        if (event.kind == Kind::kHead) {
            // Points into the caller's vector, which must stay alive and unchanged while the head
            // is used; null if there was no head.
            return &event;
        }
    }
    return nullptr;
}

class HttpFilterTest : public InstalledComponentTest {
  protected:
    // Installs with valid bases, starts and opens the proxy.
    void StartProxy() {
        Install({.updater = true, .bases = true});
        host.Offer(httpHost);
        host.Offer(schema);
        host.Offer(events);
        Start();
        statistics.AssignCounterIds(100);
        driver = std::make_unique<HttpFilterDriver>(httpHost);
    }

    void TearDown() override {
        // Null if the test never reached the driver's creation in StartProxy.
        if (driver) {
            EXPECT_TRUE(driver->WaitAllClosed());
            EXPECT_TRUE(WaitUntil([&] { return statistics.ReadCounter(kInProgress) == 0; }));
            driver.reset();
        }
        InstalledComponentTest::TearDown();
    }

    // One response through a connection of its own, to its end.
    const HttpTranscript& Pass(HttpExchange exchange) {
        const auto id = driver->Open(std::move(exchange));
        // Not an ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(driver->WaitClosed(id));
        return driver->Transcript(id);
    }

    // Counts the engine's scan calls across connections, not just those of the last one.
    uint32_t ScanCalls() { return LastScan().Calls; }

    void WritePage(const std::string& name, const std::string& text) {
        std::ofstream(ComponentPath().parent_path() / name, std::ios::binary) << text;
    }

    HTTPFilterHostFake httpHost;
    SchemaFake schema;
    EventManagementFake events;
    std::unique_ptr<HttpFilterDriver> driver;
};

}  // namespace qnd::test
