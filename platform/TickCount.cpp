/*
 * Gives the process one millisecond clock: a function found under a fixed symbol name is
 * preferred, and the steady clock is used when there is none.
 */
#include "platform/TickCount.h"

#include <dlfcn.h>

#include <chrono>

namespace qnd {
namespace {

using TickCountSource = uint32_t (*)();

TickCountSource HostSource() {
    // Looked up once, on the first call; a host function that becomes visible later goes
    // unnoticed.
    static const auto source =
        reinterpret_cast<TickCountSource>(dlsym(RTLD_DEFAULT, kTickCountSourceName));
    return source;
}

}  // namespace

uint32_t TickCount() {
    const TickCountSource source = HostSource();
    return source != nullptr ? source() : SystemTickCount();
}

uint32_t SystemTickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace qnd
