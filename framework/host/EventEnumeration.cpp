#include "framework/host/EventEnumeration.h"

#include "framework/host/CallingConvention.h"

namespace qnd::EventEnumeration {
namespace {

using FindObjectClassEntry = uint32_t(QND_HOSTCALL*)(const char16_t*);
using GetEventSourceEntry = EventSourceHandle(QND_HOSTCALL*)(uint32_t);
using GetEventTypeIdEntry = uint32_t(QND_HOSTCALL*)(EventHandle);

}  // namespace

uint32_t FindObjectClass(const char16_t* className) {
    return Table().Forward<FindObjectClassEntry>(kFindObjectClass, kEmptyTypeTag, className);
}

EventSourceHandle GetEventSource(uint32_t classId) {
    return Table().Forward<GetEventSourceEntry>(kGetEventSource, EventSourceHandle{0}, classId);
}

uint32_t GetEventTypeId(EventHandle event) {
    return Table().Forward<GetEventTypeIdEntry>(kGetEventTypeId, kEmptyTypeTag, event);
}

}  // namespace qnd::EventEnumeration
