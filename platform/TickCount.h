// Milliseconds since an arbitrary start, wrapping at 2^32, as the Windows tick count counts them.
#pragma once

#include <cstdint>

namespace qnd {

// The process's tick count: a host that exports kTickCountSourceName (a function returning
// uint32_t) decides it, so a test host can run every module of the process on its own clock.
uint32_t TickCount();
// The monotonic system clock, whatever the host says.
uint32_t SystemTickCount();

inline constexpr char kTickCountSourceName[] = "QndTickCountSource";

}  // namespace qnd
