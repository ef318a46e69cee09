// The host's "EventManagementInterface": keeps the events declared with it, their parameters
// and outcomes, and the events raised, answering each raise as the test asks.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/host/EventManagement.h"
#include "framework/host/Value.h"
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

    struct RaisedEvent {
        std::u16string name;
        std::u16string raiser;
        std::vector<Value> parameters;

        // The parameter value of that name, or null.
        const Value* Parameter(std::u16string_view valueName) const;
    };
    // Sees the record as the component handed it over, before the answer is written.
    using RaiseInspector = std::function<void(const void* record)>;
    // What a raise is answered with.
    struct Answer {
        uint32_t outcome = 0;
        uint8_t handled = 0;
    };
    // Plays the script that handles a raise: it sees the values while the raise lasts (so the
    // objects they name are alive), may change them through the schema, and answers.
    using ScriptHandler = std::function<Answer(const RaisedEvent& event)>;

    const char16_t* Name() const override { return u"EventManagementInterface"; }
    size_t EntryCount() const override { return EventManagement::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    std::vector<Event> Events() const { return events_.All(); }
    std::vector<Parameter> Parameters() const { return parameters_.All(); }
    std::vector<Outcome> Outcomes() const { return outcomes_.All(); }
    std::vector<RaisedEvent> Raised() const { return raised_.All(); }
    void ClearRecords() override { raised_.Clear(); }

    // What every later raise answers with: the outcome number and the handled flag.
    void AnswerRaises(uint32_t outcome, uint8_t handled);
    void InspectRaises(RaiseInspector inspect);
    // Every later raise is answered by the handler instead of the fixed answer.
    void HandleRaises(ScriptHandler handler);

  private:
    friend struct EventManagementEntries;

    std::atomic<EventHandle> nextHandle_{0xE000};
    RecordedList<Event> events_;
    RecordedList<Parameter> parameters_;
    RecordedList<Outcome> outcomes_;
    RecordedList<RaisedEvent> raised_;
    mutable std::mutex mutex_;
    uint32_t outcome_ = 0;
    uint8_t handled_ = 0;
    RaiseInspector inspect_;
    ScriptHandler handler_;
};

}  // namespace qnd
