// The host's "EventManagementInterface": keeps the events declared with it, their parameters
// and outcomes.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "framework/host/EventManagement.h"
#include "outside/host/FakeInterface.h"
#include "outside/host/RecordedList.h"

namespace qnd {

class EventManagementFake : public ActiveFake<EventManagementFake> {
  public:
    struct Event {
        EventHandle handle;
        EventSourceHandle source;
        std::u16string name;
        uint32_t displayNameResource;
        uint32_t descriptionResource;
        uint32_t flags;
    };
    struct Parameter {
        EventHandle event;
        std::u16string name;
        uint32_t typeId;
    };
    struct Outcome {
        EventHandle event;
        std::u16string name;
    };

    const char16_t* Name() const override { return u"EventManagementInterface"; }
    size_t EntryCount() const override { return 21; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    std::vector<Event> Events() const { return events_.All(); }
    std::vector<Parameter> Parameters() const { return parameters_.All(); }
    std::vector<Outcome> Outcomes() const { return outcomes_.All(); }

  private:
    friend struct EventManagementEntries;

    std::atomic<EventHandle> nextHandle_{0xE000};
    RecordedList<Event> events_;
    RecordedList<Parameter> parameters_;
    RecordedList<Outcome> outcomes_;
};

}  // namespace qnd
