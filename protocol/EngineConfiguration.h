// The engine's folders and tuning values: kept by the engine under the root key of its settings
// and reported to the consoles in message 1.
#pragma once

#include <cstdint>
#include <string>

namespace qnd {

// The component's own values, kept under the root key of its settings.
struct EngineConfiguration {
    // Where the engine library is loaded from.
    std::u16string BasePath;
    // Where the updater library is loaded from.
    std::u16string UpdatePath;
    // The signature databases.
    std::u16string DBPath;
    // The updater's temporary folder.
    std::u16string TempDBPath;
    uint32_t ScanEngines = 1;
    uint32_t ScanThreads = 10;
    bool RestrictScanQueueLength = false;
    uint32_t ScanQueueLength = 128;
    uint32_t HttpBufferHighWaterKB = 20;

    // Computed in 64 bits, so that no stored value wraps.
    uint64_t HttpBufferHighWaterBytes() const { return uint64_t{HttpBufferHighWaterKB} * 1024; }

    bool operator==(const EngineConfiguration&) const = default;
};

}  // namespace qnd
