// Server responses through the HTTP filter as the stand-in host's proxy plays them: any response
// headers and body pieces end the connection in time, with the scans all finished.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/HttpProxy.h"
#include "platform/TextConversion.h"

namespace {

using qnd::fuzz::Check;

qnd::HttpExchange ExchangeFrom(qnd::fuzz::FuzzInput& input) {
    qnd::HttpExchange exchange;
    exchange.url = u"http://www.example.test/file.bin";
    // Final answers only: after an interim one the proxy waits for the next.
    exchange.status = 200 + input.Byte() % 4 * 100 + input.Byte() % 8;
    for (uint8_t fields = input.Byte() % 8; fields > 0; --fields) {
        const std::u16string name = qnd::Utf8ToWide(input.ShortPiece());
        exchange.responseHeaders.Add(name, qnd::Utf8ToWide(input.ShortPiece()));
    }
    exchange.bodyWithHeaders = input.ShortPiece();
    while (!input.Empty()) {
        exchange.responseBody.emplace_back(input.Bytes(input.Word() % 16384 + 1));
    }
    return exchange;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Destroyed at exit before the libraries the host loaded, so that every thread has ended.
    static qnd::fuzz::HttpProxy proxy;
    qnd::fuzz::FuzzInput input(data, size);
    qnd::HttpFilterDriver& driver = proxy.NewDriver();
    const auto id = driver.Open(ExchangeFrom(input));
    Check(driver.WaitClosed(id), "the connection ends");
    proxy.component.running.ClearRecords();
    return 0;
}
