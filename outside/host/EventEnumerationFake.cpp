/*
 * Answers a component's lookups from two maps the test fills: a class name leads to a class
 * number, and that number leads to an event source. Setters and entries share one mutex, so the
 * test may change the maps while the component is calling.
 */
#include "outside/host/EventEnumerationFake.h"

#include "framework/host/CallingConvention.h"

namespace qnd {

struct EventEnumerationEntries {
    static uint32_t QND_HOSTCALL FindObjectClass(const char16_t* name) {
        EventEnumerationFake& fake = EventEnumerationFake::Active();
        const std::u16string wanted = FakeInterface::Copied(name);
        FakeInterface::RecordHostCall("EventEnumeration::FindObjectClass", {wanted});
        // The lock is taken after the call is logged and covers only the map lookup, so logging
        // never runs under it.
        const std::lock_guard lock(fake.mutex_);
        const auto found = fake.classes_.find(wanted);
        return found == fake.classes_.end() ? kEmptyTypeTag : found->second;
    }

    static EventSourceHandle QND_HOSTCALL GetEventSource(uint32_t classId) {
        EventEnumerationFake& fake = EventEnumerationFake::Active();
        FakeInterface::RecordHostCall("EventEnumeration::GetEventSource");
        const std::lock_guard lock(fake.mutex_);
        const auto found = fake.sources_.find(classId);
        return found == fake.sources_.end() ? 0 : found->second;
    }
};

void EventEnumerationFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[EventEnumeration::kFindObjectClass] =
        EntryOf(&EventEnumerationEntries::FindObjectClass);
    entries[EventEnumeration::kGetEventSource] = EntryOf(&EventEnumerationEntries::GetEventSource);
}

// Setting a name again replaces its number. The source map is keyed by number, so sources set for
// the old number stay there.
void EventEnumerationFake::SetClass(const std::u16string& name, uint32_t classId) {
    const std::lock_guard lock(mutex_);
    classes_[name] = classId;
}

void EventEnumerationFake::SetEventSource(uint32_t classId, EventSourceHandle source) {
    const std::lock_guard lock(mutex_);
    sources_[classId] = source;
}

}  // namespace qnd
