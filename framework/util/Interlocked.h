// Interlocked counters for reference counts shared between threads.
#pragma once

#include <atomic>
#include <cstdint>

namespace qnd {

// Both return the counter's new value.
inline int32_t AtomicIncrement(int32_t* counter) {
    return std::atomic_ref<int32_t>(*counter).fetch_add(1) + 1;
}

inline int32_t AtomicDecrement(int32_t* counter) {
    return std::atomic_ref<int32_t>(*counter).fetch_sub(1) - 1;
}

}  // namespace qnd
