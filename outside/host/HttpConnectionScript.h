// What a test makes of one proxied HTTP connection: the client's requests, the server's answers
// and the connection's properties. The stand-in host plays it through the HTTP filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/host/HTTPFilterHost.h"
#include "framework/host/HeaderList.h"
#include "framework/host/Value.h"

namespace qnd {

// The filter-host entry a fault plan makes fail.
using FilterHostEntry = HTTPFilterHost::Entry;

// The call-th call (from 1) of the entry on the connection fails; for the property entries only
// the calls for that property count, unless it is kAnyProperty; with fromOtherThreads only the
// calls made on other threads than the connection's.
struct FilterHostFault {
    static constexpr uint32_t kAnyProperty = 0xFFFFFFFF;
    FilterHostEntry entry;
    size_t call = 1;
    uint32_t property = kAnyProperty;
    bool fromOtherThreads = false;
};

// One request and the server's response to it.
struct HttpExchange {
    std::u16string url = u"http://www.example.test/index.html";
    std::optional<std::u16string> site;  // the server name; by default the URL's host
    HeaderList requestHeaders;
    std::vector<std::string> requestBody;  // in pieces, each handed to the filter on its own
    uint32_t status = 200;
    HeaderList responseHeaders;
    std::string bodyWithHeaders;            // body bytes that arrive with the response headers
    std::vector<std::string> responseBody;  // the chunks as they arrive after the headers
    // When set, no chunk (nor the end of the body) arrives until the test delivers it.
    bool pacedBody = false;
    // The client goes away once this many chunks have been handed to the filter.
    std::optional<size_t> clientGoneAfterChunks;
};

struct HttpConnectionScript {
    std::u16string sessionText = u"HTTP";
    std::optional<uint32_t> sessionId;  // by default the connection's number
    std::optional<Value> user;          // no user by default
    std::u16string clientText = u"127.0.0.1";
    std::map<uint32_t, Value> otherProperties;  // such as the request and response objects
    std::set<uint32_t> unreadableProperties;    // reads of these fail
    // The filter's sends (interim responses, heads and data) that succeed before all fail.
    std::optional<size_t> filterSendsBeforeFailure;
    // The filter's calls that fail, whatever the entry would answer.
    std::vector<FilterHostFault> faults;
    std::vector<HttpExchange> exchanges;  // one after the other on the same session
    // The host's scripts of a request: run with the exchange's index on the connection's
    // executor before the filter sees the request.
    std::function<void(size_t exchange)> onRequest;
    // When cleared, the transcript's body pieces after the head are empty: for transfers too
    // large to keep a copy of.
    bool bodyBytesRecorded = true;
};

}  // namespace qnd
