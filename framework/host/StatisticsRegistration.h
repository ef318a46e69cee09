// Publishing a statistics provider with its counters and one action, and changing a counter.
#pragma once

#include <cstdint>
#include <span>

#include "framework/host/DataConsumer.h"

namespace qnd {

struct StatisticsCounterName {
    const char16_t* name;
    const char16_t* description;
};

struct StatisticsAction {
    const char16_t* name;
    const char16_t* description;
};

// Registers the provider, adds the counters in their order, then the action; returns the
// provider handle (0 while the host's statistics are not bound).
StatisticsProviderHandle RegisterStatistics(const char16_t* providerName,
                                            const StatisticsProviderDescriptor* descriptor,
                                            std::span<const StatisticsCounterName> counters,
                                            const StatisticsAction& action);

// Hands the change to the host, which applies it to the counter; the component never writes
// the counter itself.
void ChangeCounter(CounterId counter, uint64_t* value, int64_t change);

}  // namespace qnd
