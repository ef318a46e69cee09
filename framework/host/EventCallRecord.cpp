/*
 * Raises an event through a local record that the host fills in place; if the host writes nothing,
 * outcome and flag keep their initial 0 and the event counts as unanswered.
 */
#include "framework/host/EventCallRecord.h"

#include "framework/host/EventManagement.h"

namespace qnd {

bool RaiseScriptEvent(std::u16string_view eventName, std::u16string_view raiserName,
                      const ValueList& parameters) {
    EventCallRecord record;
    record.eventName.Assign(eventName);
    record.raiserName.Assign(raiserName);
    record.parameters = parameters;
    EventManagement::RaiseEvent(&record);
    return record.handled != 0 || record.outcome == kEventOutcomeAnswered;
}

}  // namespace qnd
