#include "framework/host/DataConsumer.h"

#include "framework/host/CallingConvention.h"

namespace qnd::DataConsumer {
namespace {

using RegisterProviderEntry = StatisticsProviderHandle(QND_HOSTCALL*)(
    const char16_t*, const char16_t*, const StatisticsProviderDescriptor*);
using AddCounterEntry = uint32_t(QND_HOSTCALL*)(StatisticsProviderHandle, const char16_t*,
                                                const char16_t*, uint32_t);
using UpdateCounterEntry = uint32_t(QND_HOSTCALL*)(CounterId, uint64_t*, uint32_t, uint32_t);
using AddActionEntry = void(QND_HOSTCALL*)(StatisticsProviderHandle, const char16_t*, uint32_t,
                                           uint32_t, const StatisticsActionRecord*);

}  // namespace

StatisticsProviderHandle RegisterProvider(const char16_t* name, const char16_t* second,
                                          const StatisticsProviderDescriptor* descriptor) {
    return Table().Forward<RegisterProviderEntry>(kRegisterProvider, StatisticsProviderHandle{0},
                                                  name, second, descriptor);
}

uint32_t AddCounter(StatisticsProviderHandle provider, const char16_t* name,
                    const char16_t* description, uint32_t one) {
    return Table().Forward<AddCounterEntry>(kAddCounter, 0u, provider, name, description, one);
}

uint32_t UpdateCounter(CounterId counter, uint64_t* value, uint32_t changeLow,
                       uint32_t changeHigh) {
    return Table().Forward<UpdateCounterEntry>(kUpdateCounter, 0u, counter, value, changeLow,
                                               changeHigh);
}

void AddAction(StatisticsProviderHandle provider, const char16_t* name, uint32_t first,
               uint32_t second, const StatisticsActionRecord* record) {
    Table().ForwardVoid<AddActionEntry>(kAddAction, provider, name, first, second, record);
}

}  // namespace qnd::DataConsumer
