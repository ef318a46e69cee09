// One HTTP response through the installed component's filter on the stand-in host: what the
// client received.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "outside/host/HttpTranscript.h"
#include "outside/host/InstalledFolder.h"

namespace qnd {

struct ProxyRequest {
    std::u16string url;
    std::u16string contentType;
    std::string body;
    // The server's body arrives in pieces of this size.
    size_t chunkBytes = 16384;
    bool verbose = false;
};

struct ProxyOutcome {
    bool finished = false;  // the connection closed in time
    bool stalled = false;   // nothing was left to do, yet the response had not ended
    bool aborted = false;
    uint32_t status = 0;  // of the response head; 0 when none went out
    HeaderList headers;
    std::string body;
};

// Loads the installed component, starts it and passes the response through. The host's clock
// moves on only when the component has nothing left to do: no callback of the connection queued
// or running and no scan running. So a scan always reports before the next timer falls due, and
// the same response gets the same answer however busy the machine is. When stop() turns true the
// client goes away. Throws std::runtime_error when the component does not load or register its
// filter.
ProxyOutcome RunProxy(const InstalledFolder& folder, const ProxyRequest& request,
                      const std::function<bool()>& stop);

}  // namespace qnd
