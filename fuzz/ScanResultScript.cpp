// What a host script sets on the scan-result event of an infected HTTP response: any value of
// any type in the record's members, as the stand-in host's scripting writes them. The
// connection ends in time, and the infected body reaches the client only when the script left
// the action at Allow.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/host/FilterProperties.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/HttpProxy.h"
#include "outside/engine/StandInEngine.h"
#include "outside/host/HttpConnection.h"
#include "platform/TextConversion.h"

namespace {

using qnd::fuzz::Check;
using Kind = qnd::ClientEvent::Kind;

constexpr const char16_t* kMembers[] = {u"Action", u"Result", u"ResponseContent"};

qnd::Value ValueFrom(qnd::fuzz::FuzzInput& input) {
    switch (input.Byte() % 4) {
        case 0:
            return qnd::Value::Double(input.Byte() % 4);
        case 1:
            return qnd::Value::Double(input.Real());
        case 2:
            return qnd::Value::Bool(input.Byte() & 1);
        default:
            return qnd::Value::String(qnd::Utf8ToWide(input.ShortPiece()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Destroyed at exit before the libraries the host loaded, so that every thread has ended.
    static qnd::fuzz::HttpProxy proxy;
    qnd::fuzz::FuzzInput input(data, size);
    // Blocked unless the script changes it.
    std::optional<qnd::Value> action;
    proxy.events.HandleRaises([&](const qnd::EventManagementFake::RaisedEvent& event) {
        const qnd::Value* scanResult = event.Parameter(u"ScanResult");
        if (scanResult == nullptr) {
            return qnd::EventManagementFake::Answer{};
        }
        for (int writes = 0; writes < 6 && !input.Empty(); ++writes) {
            const char16_t* member = kMembers[input.Byte() % std::size(kMembers)];
            proxy.schema.WriteMember(*scanResult, member, ValueFrom(input));
        }
        action = proxy.schema.ReadMember(*scanResult, u"Action").result;
        return qnd::EventManagementFake::Answer{input.Byte(), input.Byte()};
    });

    // With the user and the script objects that the event carries.
    qnd::HttpConnectionScript script;
    script.user = qnd::Value::Word(qnd::HttpConnection::kSessionTag, 1);
    script.otherProperties[qnd::FilterProperty::kHttpRequest] = qnd::Value::Word(0x00020000, 2);
    script.otherProperties[qnd::FilterProperty::kHttpResponse] = qnd::Value::Word(0x00020000, 4);
    qnd::HttpExchange exchange;
    exchange.url = u"http://www.example.test/file.bin";
    exchange.responseBody = {qnd::EicarTestString()};
    script.exchanges.push_back(std::move(exchange));
    qnd::HttpFilterDriver& driver = proxy.NewDriver();
    const auto id = driver.Open(std::move(script));
    Check(driver.WaitClosed(id), "the connection ends");
    proxy.events.HandleRaises({});
    Check(action.has_value(), "an infected response raises the event");
    const bool allowed = *action == qnd::Value::Double(1);
    const bool blocked = *action == qnd::Value::Double(0);
    const std::string body = driver.Transcript(id).Body();
    Check(!allowed || body == qnd::EicarTestString(), "an allowed body reaches the client whole");
    Check(!blocked || body.find(qnd::EicarTestString()) == std::string::npos,
          "a blocked body never reaches the client");
    proxy.component.running.ClearRecords();
    return 0;
}
