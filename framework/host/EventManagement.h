// Forwarders of the host's "EventManagementInterface": declaring script events and raising them.
// Every one returns 0 (false, nothing) when its entry is missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/HostInterfaces.h"
#include "framework/host/LocalizedName.h"

namespace qnd {

struct EventCallRecord;
using EventSourceHandle = uintptr_t;
using EventHandle = uintptr_t;

// The flags an event is created with.
inline constexpr uint32_t kEventFlagsNone = 0;
inline constexpr uint32_t kEventFlagsQuery = 4;

namespace EventManagement {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t {
    kCreateEvent = 1,
    kAddEventParameter = 3,
    kAddEventOutcome = 7,
    kAddTypedParameter = 9,
    kRaiseEvent = 13,
    kEntryCount = 21
};

EventHandle CreateEvent(EventSourceHandle source, const LocalizedName* event, uint32_t flags);
void AddEventParameter(EventHandle event, const LocalizedName* parameter, uint32_t typeId);
void AddEventOutcome(EventHandle event, const char16_t* outcome);
uint8_t AddTypedParameter(uintptr_t target, const LocalizedName* parameter, uint32_t typeId);
// The host writes the outcome and the flag into the record.
void RaiseEvent(EventCallRecord* record);

}  // namespace EventManagement
}  // namespace qnd
