#include "framework/host/Scheduler.h"

#include "framework/host/CallingConvention.h"

namespace qnd::Scheduler {
namespace {

using TaskEntry = uint32_t(QND_HOSTCALL*)(const ScheduledTaskRecord*);
using FindTaskEntry = uint8_t(QND_HOSTCALL*)(const char16_t*, ScheduledTaskRecord*);

}  // namespace

uint32_t AddTask(const ScheduledTaskRecord* record) {
    return Table().Forward<TaskEntry>(kAddTask, 0u, record);
}

uint8_t FindTask(const char16_t* name, ScheduledTaskRecord* record) {
    return Table().Forward<FindTaskEntry>(kFindTask, uint8_t{0}, name, record);
}

uint32_t UpdateTask(const ScheduledTaskRecord* record) {
    return Table().Forward<TaskEntry>(kUpdateTask, 0u, record);
}

}  // namespace qnd::Scheduler
