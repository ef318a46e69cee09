// The test flavour's fault points: QND_FAULT_POINT=<name>:<n> in the environment makes the n-th
// pass (from 1) through the named place in this process raise std::runtime_error.
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "scanner/FaultPoint.h"

namespace qnd {
namespace {

struct ArmedPoint {
    std::string name;
    uint64_t pass = 0;  // 0: none
};

ArmedPoint ReadArmedPoint() {
    const char* const setting = std::getenv("QND_FAULT_POINT");
    if (setting == nullptr) {
        return {};
    }
    const std::string_view text(setting);
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return {};
    }
    uint64_t pass = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + colon + 1, end, pass);
    if (error != std::errc() || stop != end) {
        return {};
    }
    return {std::string(text.substr(0, colon)), pass};
}

// The environment is read at the first pass, so a test may set it after loading the library.
void RaiseAtArmedPass(std::string_view name) {
    static const ArmedPoint armed = ReadArmedPoint();
    static std::atomic<uint64_t> passes = 0;
    if (armed.pass == 0 || name != armed.name) {
        return;
    }
    if (passes.fetch_add(1) + 1 == armed.pass) {
        throw std::runtime_error("fault point " + armed.name);
    }
}

[[maybe_unused]] const bool armedAtLoad = (ArmFaultPoints(RaiseAtArmedPass), true);

}  // namespace
}  // namespace qnd
