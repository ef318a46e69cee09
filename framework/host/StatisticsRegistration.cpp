/*
 * Registers a provider with the host's statistics and passes counter changes on to it. The
 * provider comes first, because the handle it yields is needed to add each counter and the action.
 */
#include "framework/host/StatisticsRegistration.h"

namespace qnd {
namespace {

constexpr uint32_t kCounterValue = 1;
constexpr uint32_t kActionValue = 1;
constexpr char16_t kEmptyText[] = u"";

}  // namespace

StatisticsProviderHandle RegisterStatistics(const char16_t* providerName,
                                            const StatisticsProviderDescriptor* descriptor,
                                            std::span<const StatisticsCounterName> counters,
                                            const StatisticsAction& action) {
    const StatisticsProviderHandle provider =
        DataConsumer::RegisterProvider(providerName, kEmptyText, descriptor);
    for (const StatisticsCounterName& counter : counters) {
        DataConsumer::AddCounter(provider, counter.name, counter.description, kCounterValue);
    }
    // Zero-initialised, so the reserved fields go out as 0. The record lives on this stack frame
    // and its texts are the caller's own pointers.
    StatisticsActionRecord record{};
    record.size = sizeof record;
    record.name = action.name;
    record.description = action.description;
    record.one = kActionValue;
    DataConsumer::AddAction(provider, action.name, 0, 0, &record);
    return provider;
}

void ChangeCounter(CounterId counter, uint64_t* value, int64_t change) {
    // The signed change travels as two 32-bit halves of its two's complement: -1 becomes
    // 0xFFFFFFFF and 0xFFFFFFFF, and 5 becomes 5 and 0.
    const auto bits = static_cast<uint64_t>(change);
    DataConsumer::UpdateCounter(counter, value, static_cast<uint32_t>(bits),
                                static_cast<uint32_t>(bits >> 32));
}

}  // namespace qnd
