/*
 * Looks the task up by name, then updates it under the identifier found or adds it with identifier
 * 0. The record comes by value, so these changes stay in a local copy.
 */
#include "framework/host/ScheduledTaskRegistration.h"

namespace qnd {

void AddOrUpdateScheduledTask(ScheduledTaskRecord record) {
    ScheduledTaskRecord lookup{};
    lookup.size = sizeof lookup;
    lookup.fieldMask = kTaskFieldsLookup;
    record.size = sizeof record;
    if (Scheduler::FindTask(record.name, &lookup) != 0) {
        record.taskId = lookup.taskId;
        record.fieldMask = kTaskFieldsUpdate;
        Scheduler::UpdateTask(&record);
        return;
    }
    record.taskId = 0;
    record.fieldMask = kTaskFieldsAll;
    Scheduler::AddTask(&record);
}

}  // namespace qnd
