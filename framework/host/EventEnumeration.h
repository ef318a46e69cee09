// Forwarders of the host's "EventEnumerationInterface": the host's object classes and the
// event sources on them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/EventManagement.h"
#include "framework/host/HostInterfaces.h"

namespace qnd {

// What a type look-up gives when the entry is missing.
inline constexpr uint32_t kEmptyTypeTag = 0x80000000;

namespace EventEnumeration {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t {
    kFindObjectClass = 0,
    kGetEventSource = 4,
    kGetEventTypeId = 19,
    kEntryCount = 66
};

// The class identifier of a host object class, such as "CWWWService".
uint32_t FindObjectClass(const char16_t* className);
// 0 when no events are declared on objects of that class.
EventSourceHandle GetEventSource(uint32_t classId);
uint32_t GetEventTypeId(EventHandle event);

}  // namespace EventEnumeration
}  // namespace qnd
