// Forwarders of the host's "DataConsumerInterface", its statistics. Every one returns 0 (nothing)
// while the interface is not bound or its entry is missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/HostInterfaces.h"
#include "framework/host/StatisticsRecords.h"

namespace qnd {

using StatisticsProviderHandle = uintptr_t;
// Assigned by the host through the provider's counter-added callback; 0 until then.
using CounterId = uint32_t;

namespace DataConsumer {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t {
    kRegisterProvider = 1,
    kAddCounter = 4,
    kUpdateCounter = 9,
    kAddAction = 11,
    kEntryCount = 18
};

StatisticsProviderHandle RegisterProvider(const char16_t* name, const char16_t* second,
                                          const StatisticsProviderDescriptor* descriptor);
uint32_t AddCounter(StatisticsProviderHandle provider, const char16_t* name,
                    const char16_t* description, uint32_t one);
// The host applies the change (low half first) to the counter it is pointed at.
uint32_t UpdateCounter(CounterId counter, uint64_t* value, uint32_t changeLow, uint32_t changeHigh);
void AddAction(StatisticsProviderHandle provider, const char16_t* name, uint32_t first,
               uint32_t second, const StatisticsActionRecord* record);

}  // namespace DataConsumer
}  // namespace qnd
