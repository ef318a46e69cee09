#include "framework/host/EventManagement.h"

#include "framework/host/CallingConvention.h"

namespace qnd::EventManagement {
namespace {

using CreateEventEntry = EventHandle(QND_HOSTCALL*)(EventSourceHandle, const LocalizedName*,
                                                    uint32_t);
using AddParameterEntry = void(QND_HOSTCALL*)(EventHandle, const LocalizedName*, uint32_t);
using AddOutcomeEntry = void(QND_HOSTCALL*)(EventHandle, const char16_t*);
using AddTypedParameterEntry = uint8_t(QND_HOSTCALL*)(uintptr_t, const LocalizedName*, uint32_t);
using RaiseEventEntry = void(QND_HOSTCALL*)(EventCallRecord*);

}  // namespace

EventHandle CreateEvent(EventSourceHandle source, const LocalizedName* event, uint32_t flags) {
    return Table().Forward<CreateEventEntry>(kCreateEvent, EventHandle{0}, source, event, flags);
}

void AddEventParameter(EventHandle event, const LocalizedName* parameter, uint32_t typeId) {
    Table().ForwardVoid<AddParameterEntry>(kAddEventParameter, event, parameter, typeId);
}

void AddEventOutcome(EventHandle event, const char16_t* outcome) {
    Table().ForwardVoid<AddOutcomeEntry>(kAddEventOutcome, event, outcome);
}

uint8_t AddTypedParameter(uintptr_t target, const LocalizedName* parameter, uint32_t typeId) {
    return Table().Forward<AddTypedParameterEntry>(kAddTypedParameter, uint8_t{0}, target,
                                                   parameter, typeId);
}

void RaiseEvent(EventCallRecord* record) {
    Table().ForwardVoid<RaiseEventEntry>(kRaiseEvent, record);
}

}  // namespace qnd::EventManagement
