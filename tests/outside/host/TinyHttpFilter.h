// A small HTTP filter for driving the stand-in host: it passes traffic on, or holds the body and
// releases it from a callback it asks the host for, at once or dripfed on a timer. It notes what
// it was called with and whether each call came on the connection's own executor.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "framework/host/FilterDescriptors.h"

namespace qnd::test {

struct TinyHttpFilter {
    enum class Mode {
        kPassThrough,     // every callback answers true
        kHoldAndRelease,  // holds the body and releases it from a callback asked for at its end
        kDripfeed,  // at the end of the body, sends 10 bytes every 20 ms from a timer callback
        kAbortOnHeaders,  // aborts the connection at the response headers
    };

    static TinyHttpFilter& Instance();
    static HTTPFilterDescriptor& Descriptor();

    void Reset(Mode newMode);
    std::vector<std::string> CallsOf(uint32_t connectionNumber) const;
    void Note(uint32_t connectionNumber, std::string call);

    Mode mode = Mode::kPassThrough;
    std::atomic<int> offExecutor{0};  // callbacks that ran on another thread
    std::atomic<int> overlapping{0};  // callbacks that ran while another of the same connection did
    std::atomic<int> inline_{0};      // request callbacks that ran inside the request
    std::vector<uint32_t> callbackTicks;  // the tick count each timer callback saw

    mutable std::mutex mutex;
    std::vector<std::pair<uint32_t, std::string>> calls;
};

}  // namespace qnd::test
