// One HTTP response through the installed component's filter on the stand-in host: what the
// client received.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "outside/host/HttpTranscript.h"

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
    bool aborted = false;
    uint32_t status = 0;  // of the response head; 0 when none went out
    HeaderList headers;
    std::string body;
};

// Loads the component from its installed path, starts it and passes the response through.
// Throws std::runtime_error when the component does not load or register its filter.
ProxyOutcome RunProxy(const std::filesystem::path& component, const ProxyRequest& request);

}  // namespace qnd
