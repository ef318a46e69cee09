/*
 * Entry functions take the component's plain calls, find the fake in use through Active() and
 * append what they were handed to its lists. The methods below them work the other way: they read
 * those lists back and call the component through the descriptor registered last. So a provider
 * must have registered before any of these calls can succeed. AddCounter only answers 0; a counter
 * gets its identifier later, when AssignCounterIds hands it over through the callback.
 */
#include "outside/host/DataConsumerFake.h"

#include <atomic>
#include <stdexcept>

#include "framework/host/CallingConvention.h"

namespace qnd {

struct DataConsumerEntries {
    static StatisticsProviderHandle QND_HOSTCALL
    RegisterProvider(const char16_t* name, const char16_t* second,
                     const StatisticsProviderDescriptor* descriptor) {
        FakeInterface::RecordHostCall("DataConsumer::RegisterProvider",
                                      {FakeInterface::Copied(name)});
        // The two names are stored as strings of the fake's own, but the descriptor is kept as the
        // component's pointer. It has to stay valid for as long as the callbacks are driven
        // through it.
        DataConsumerFake::Active().providers_.Add(
            {FakeInterface::Copied(name), FakeInterface::Copied(second), descriptor});
        return DataConsumerFake::kProviderHandle;
    }

    static uint32_t QND_HOSTCALL AddCounter(StatisticsProviderHandle provider, const char16_t* name,
                                            const char16_t* description, uint32_t value) {
        FakeInterface::RecordHostCall("DataConsumer::AddCounter", {FakeInterface::Copied(name)});
        DataConsumerFake::Active().counters_.Add(
            {provider, FakeInterface::Copied(name), FakeInterface::Copied(description), value});
        return 0;
    }

    static uint32_t QND_HOSTCALL UpdateCounter(CounterId counter, uint64_t* value,
                                               uint32_t changeLow, uint32_t changeHigh) {
        // The signed change arrives as two 32-bit halves. High 0xFFFFFFFF with low 0xFFFFFFFE
        // joins to 0xFFFFFFFFFFFFFFFE, which is -2 as int64_t; high 0 with low 5 is 5.
        const auto change =
            static_cast<int64_t>((static_cast<uint64_t>(changeHigh) << 32) | changeLow);
        DataConsumerFake::Active().updates_.Add({counter, change});
        // Unsigned addition wraps modulo 2^64, so a negative change subtracts: 10 plus the
        // converted -2 gives 8. The update is listed before the storage changes, so another thread
        // can see the update while the value is still the old one.
        std::atomic_ref<uint64_t>(*value).fetch_add(static_cast<uint64_t>(change));
        return 0;
    }

    static void QND_HOSTCALL AddAction(StatisticsProviderHandle provider, const char16_t* name,
                                       uint32_t first, uint32_t second,
                                       const StatisticsActionRecord* record) {
        FakeInterface::RecordHostCall("DataConsumer::AddAction", {FakeInterface::Copied(name)});
        // The descriptive fields are taken out of the record during the call, so the stored action
        // does not point back into the component's record.
        const StatisticsActionRecord copy = *record;
        DataConsumerFake::Active().actions_.Add(
            {provider, FakeInterface::Copied(name), first, second, copy.size,
             FakeInterface::Copied(copy.name), FakeInterface::Copied(copy.description), copy.one});
    }
};

void DataConsumerFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[DataConsumer::kRegisterProvider] = EntryOf(&DataConsumerEntries::RegisterProvider);
    entries[DataConsumer::kAddCounter] = EntryOf(&DataConsumerEntries::AddCounter);
    entries[DataConsumer::kUpdateCounter] = EntryOf(&DataConsumerEntries::UpdateCounter);
    entries[DataConsumer::kAddAction] = EntryOf(&DataConsumerEntries::AddAction);
}

const StatisticsProviderDescriptor& DataConsumerFake::Descriptor() const {
    const std::vector<Provider> providers = providers_.All();
    // The newest registration wins, and one made with a null descriptor counts as none, even if an
    // earlier provider had a valid one.
    if (providers.empty() || providers.back().descriptor == nullptr) {
        throw std::logic_error("no statistics provider registered");
    }
    return *providers.back().descriptor;
}

void DataConsumerFake::AssignCounterIds(CounterId first) const {
    const CounterAddedCallback added = Descriptor().counterAdded;
    CounterId id = first;
    // Every counter added so far is numbered again on each call, since ClearRecords leaves this
    // list alone. With first = 5 and three counters the callback receives 5, 6 and 7.
    for (const Counter& counter : counters_.All()) {
        added(counter.name.c_str(), id++);
    }
}

// Only the component is told; the counter stays in the fake's list, and a later AssignCounterIds
// still gives it an identifier.
void DataConsumerFake::RemoveCounter(const std::u16string& name) const {
    Descriptor().counterRemoved(name.c_str());
}

uint64_t DataConsumerFake::ReadCounter(const std::u16string& name) const {
    return Descriptor().readCounter(name.c_str());
}

void DataConsumerFake::RunAction(const std::u16string& name) const {
    Descriptor().runAction(name.c_str());
}

}  // namespace qnd
