// Forwarders of the host's "SchedulerInterface". The interface is required before the component
// starts, so its callers expect every entry; a missing one is still never called (0, false).
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/HostInterfaces.h"
#include "framework/host/ScheduledTaskRecord.h"

namespace qnd::Scheduler {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t { kAddTask = 1, kFindTask = 5, kUpdateTask = 7, kEntryCount = 8 };

uint32_t AddTask(const ScheduledTaskRecord* record);
// True when a task of that name exists; its identifier is then in the record's task field.
uint8_t FindTask(const char16_t* name, ScheduledTaskRecord* record);
uint32_t UpdateTask(const ScheduledTaskRecord* record);

}  // namespace qnd::Scheduler
