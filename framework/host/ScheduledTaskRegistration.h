// Adding a scheduled task, or updating the one of the same name when the scheduler has it.
#pragma once

#include "framework/host/Scheduler.h"

namespace qnd {

// The record carries every field of the task; its identifier and field mask are set here.
void AddOrUpdateScheduledTask(ScheduledTaskRecord record);

}  // namespace qnd
