/*
 * Keeps what a component declares about its events and plays the receiving side when one is
 * raised. Declarations are only listed; a raise is listed and then answered by writing into the
 * caller's record. The answer is a fixed pair unless a handler is set. The mutex guards the pair
 * and the two callbacks, which the test may replace between raises.
 */
#include "outside/host/EventManagementFake.h"

#include "framework/host/CallingConvention.h"
#include "framework/host/EventCallRecord.h"

namespace qnd {

struct EventManagementEntries {
    static EventHandle QND_HOSTCALL CreateEvent(EventSourceHandle source,
                                                const LocalizedName* event, uint32_t flags) {
        EventManagementFake& fake = EventManagementFake::Active();
        const LocalizedName copy = *event;
        FakeInterface::RecordHostCall("EventManagement::CreateEvent",
                                      {FakeInterface::Copied(copy.name)});
        // The counter is atomic, so events created on several threads get different handles: the
        // first is 0xE000, the next 0xE001.
        const EventHandle handle = fake.nextHandle_++;
        fake.events_.Add({handle, source, FakeInterface::Copied(copy.name),
                          copy.displayNameResource, copy.descriptionResource, flags});
        return handle;
    }

    static void QND_HOSTCALL AddEventParameter(EventHandle event, const LocalizedName* parameter,
                                               uint32_t typeId) {
        const LocalizedName copy = *parameter;
        FakeInterface::RecordHostCall("EventManagement::AddEventParameter",
                                      {FakeInterface::Copied(copy.name)});
        EventManagementFake::Active().parameters_.Add(
            {event, FakeInterface::Copied(copy.name), typeId});
    }

    static void QND_HOSTCALL AddEventOutcome(EventHandle event, const char16_t* outcome) {
        FakeInterface::RecordHostCall("EventManagement::AddEventOutcome",
                                      {FakeInterface::Copied(outcome)});
        EventManagementFake::Active().outcomes_.Add({event, FakeInterface::Copied(outcome)});
    }

    static void QND_HOSTCALL RaiseEvent(EventCallRecord* record) {
        EventManagementFake& fake = EventManagementFake::Active();
        FakeInterface::RecordHostCall("EventManagement::RaiseEvent",
                                      {record->eventName.Str(), record->raiserName.Str()});
        // Holds its own strings and its own vector of values, so the list can be read after the
        // component has dropped the record. It is added before the callbacks run, so a handler
        // that reads Raised() already finds this raise there.
        const EventManagementFake::RaisedEvent raised{
            record->eventName.Str(),
            record->raiserName.Str(),
            {record->parameters.begin(), record->parameters.end()}};
        fake.raised_.Add(raised);
        EventManagementFake::RaiseInspector inspect;
        EventManagementFake::ScriptHandler handler;
        EventManagementFake::Answer answer;
        {
            // The callbacks are copied under the lock and run after it is released. The mutex is
            // not recursive, so a handler that called AnswerRaises or raised another event would
            // deadlock if it were still held.
            const std::lock_guard lock(fake.mutex_);
            inspect = fake.inspect_;
            handler = fake.handler_;
            answer = {fake.outcome_, fake.handled_};
        }
        if (inspect) {
            inspect(record);
        }
        // The handler's answer replaces the fixed pair completely; a default Answer gives outcome
        // 0 and handled 0.
        if (handler) {
            answer = handler(raised);
        }
        record->outcome = answer.outcome;
        record->handled = answer.handled;
    }
};

// The match is exact, and with duplicate names the first value wins. The pointer leads into this
// object's vector and is valid only while that vector lives unchanged.
const Value* EventManagementFake::RaisedEvent::Parameter(std::u16string_view valueName) const {
    for (const Value& value : parameters) {
        if (value.Name().View() == valueName) {
            return &value;
        }
    }
    return nullptr;
}

// An empty handler brings the fixed answer back for later raises; one already under way keeps the
// copy it took.
void EventManagementFake::HandleRaises(ScriptHandler handler) {
    const std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

// Both parts change under one lock, so a raise never mixes the outcome of one call with the flag
// of another.
void EventManagementFake::AnswerRaises(uint32_t outcome, uint8_t handled) {
    const std::lock_guard lock(mutex_);
    outcome_ = outcome;
    handled_ = handled;
}

void EventManagementFake::InspectRaises(RaiseInspector inspect) {
    const std::lock_guard lock(mutex_);
    inspect_ = std::move(inspect);
}

void EventManagementFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[EventManagement::kCreateEvent] = EntryOf(&EventManagementEntries::CreateEvent);
    entries[EventManagement::kAddEventParameter] =
        EntryOf(&EventManagementEntries::AddEventParameter);
    entries[EventManagement::kAddEventOutcome] = EntryOf(&EventManagementEntries::AddEventOutcome);
    entries[EventManagement::kRaiseEvent] = EntryOf(&EventManagementEntries::RaiseEvent);
}

}  // namespace qnd
