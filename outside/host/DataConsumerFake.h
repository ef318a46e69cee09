// The host's "DataConsumerInterface", its statistics: keeps the provider, counters and actions
// registered with it, assigns counter identifiers and applies counter changes atomically to the
// storage the component points it at. The test drives the provider's callbacks.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "framework/host/DataConsumer.h"
#include "outside/host/FakeInterface.h"
#include "outside/host/RecordedList.h"

namespace qnd {

class DataConsumerFake : public ActiveFake<DataConsumerFake> {
  public:
    struct Provider {
        std::u16string name;
        std::u16string second;
        const StatisticsProviderDescriptor* descriptor;
    };
    struct Counter {
        StatisticsProviderHandle provider;
        std::u16string name;
        std::u16string description;
        uint32_t value;
    };
    struct Action {
        StatisticsProviderHandle provider;
        std::u16string name;
        uint32_t first;
        uint32_t second;
        uint32_t recordSize;
        std::u16string recordName;
        std::u16string recordDescription;
        uint32_t recordOne;
    };
    struct Update {
        CounterId counter;
        int64_t change;
    };

    static constexpr StatisticsProviderHandle kProviderHandle = 0xDA7A;

    const char16_t* Name() const override { return u"DataConsumerInterface"; }
    size_t EntryCount() const override { return DataConsumer::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    std::vector<Provider> Providers() const { return providers_.All(); }
    std::vector<Counter> Counters() const { return counters_.All(); }
    std::vector<Action> Actions() const { return actions_.All(); }
    std::vector<Update> Updates() const { return updates_.All(); }
    void ClearRecords() override { updates_.Clear(); }

    // Through the last provider's callbacks: gives the added counters the identifiers
    // first, first + 1, ... in the order they were added; withdraws one; reads one; runs an
    // action.
    void AssignCounterIds(CounterId first = 1) const;
    void RemoveCounter(const std::u16string& name) const;
    uint64_t ReadCounter(const std::u16string& name) const;
    void RunAction(const std::u16string& name) const;

  private:
    friend struct DataConsumerEntries;

    const StatisticsProviderDescriptor& Descriptor() const;

    RecordedList<Provider> providers_;
    RecordedList<Counter> counters_;
    RecordedList<Action> actions_;
    RecordedList<Update> updates_;
};

}  // namespace qnd
