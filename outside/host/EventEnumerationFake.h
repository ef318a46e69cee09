// The host's "EventEnumerationInterface": object classes by name and the event sources on them,
// both set up by the test.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "framework/host/EventEnumeration.h"
#include "outside/host/FakeInterface.h"

namespace qnd {

class EventEnumerationFake : public ActiveFake<EventEnumerationFake> {
  public:
    const char16_t* Name() const override { return u"EventEnumerationInterface"; }
    size_t EntryCount() const override { return EventEnumeration::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // An unknown class has the empty type tag; a class without a source gives 0.
    void SetClass(const std::u16string& name, uint32_t classId);
    void SetEventSource(uint32_t classId, EventSourceHandle source);

  private:
    friend struct EventEnumerationEntries;

    mutable std::mutex mutex_;
    std::map<std::u16string, uint32_t> classes_;
    std::map<uint32_t, EventSourceHandle> sources_;
};

}  // namespace qnd
