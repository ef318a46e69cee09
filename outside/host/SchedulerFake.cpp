#include "outside/host/SchedulerFake.h"

#include <algorithm>

#include "framework/host/CallingConvention.h"

namespace qnd {

struct SchedulerEntries {
    static uint32_t QND_HOSTCALL AddTask(const ScheduledTaskRecord* record) {
        SchedulerFake& fake = SchedulerFake::Active();
        const ScheduledTaskRecord copy = *record;
        // The name is copied because the task outlives the call, while the record holds only a
        // pointer to the caller's text.
        const std::u16string name = FakeInterface::Copied(copy.name);
        FakeInterface::RecordHostCall("Scheduler::AddTask", {name});
        fake.calls_.Add({"AddTask", copy.taskId, copy.fieldMask, name});
        const std::lock_guard lock(fake.mutex_);
        fake.tasks_.push_back(
            {fake.nextId_++, name, FakeInterface::Copied(copy.description), copy});
        return 0;
    }

    static uint8_t QND_HOSTCALL FindTask(const char16_t* name, ScheduledTaskRecord* record) {
        SchedulerFake& fake = SchedulerFake::Active();
        const std::u16string wanted = FakeInterface::Copied(name);
        FakeInterface::RecordHostCall("Scheduler::FindTask", {wanted});
        const ScheduledTaskRecord lookup = *record;
        fake.calls_.Add({"FindTask", lookup.taskId, lookup.fieldMask, wanted});
        const std::lock_guard lock(fake.mutex_);
        const auto found = std::find_if(fake.tasks_.begin(), fake.tasks_.end(),
                                        [&](const auto& task) { return task.name == wanted; });
        if (found == fake.tasks_.end()) {
            // On a miss the caller's record stays untouched.
            return 0;
        }
        // Only the identifier is handed back, whatever the record's field mask says.
        record->taskId = found->id;
        return 1;
    }

    static uint32_t QND_HOSTCALL UpdateTask(const ScheduledTaskRecord* record) {
        SchedulerFake& fake = SchedulerFake::Active();
        const ScheduledTaskRecord copy = *record;
        FakeInterface::RecordHostCall("Scheduler::UpdateTask");
        fake.calls_.Add(
            {"UpdateTask", copy.taskId, copy.fieldMask, FakeInterface::Copied(copy.name)});
        const std::lock_guard lock(fake.mutex_);
        // The stored record is replaced whole, but the task's own name and description stay as
        // they were added. An identifier that no task has changes nothing, and the answer is still
        // 0.
        for (auto& task : fake.tasks_) {
            if (task.id == copy.taskId) {
                task.record = copy;
                task.record.taskId = task.id;
            }
        }
        return 0;
    }
};

void SchedulerFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[Scheduler::kAddTask] = EntryOf(&SchedulerEntries::AddTask);
    entries[Scheduler::kFindTask] = EntryOf(&SchedulerEntries::FindTask);
    entries[Scheduler::kUpdateTask] = EntryOf(&SchedulerEntries::UpdateTask);
}

uint32_t SchedulerFake::AddExisting(const std::u16string& name) {
    const std::lock_guard lock(mutex_);
    ScheduledTaskRecord record{};
    record.size = sizeof record;
    const uint32_t id = nextId_++;
    record.taskId = id;
    // The zeroed record has no callback, so Fire returns a default id for this task until an
    // update supplies one.
    tasks_.push_back({id, name, {}, record});
    return id;
}

std::vector<SchedulerFake::Task> SchedulerFake::Tasks() const {
    const std::lock_guard lock(mutex_);
    return tasks_;
}

std::thread::id SchedulerFake::Fire(uint32_t taskId) const {
    ScheduledTaskCallback callback = nullptr;
    void* context = nullptr;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& task : tasks_) {
            if (task.id == taskId) {
                callback = task.record.callback;
                context = task.record.callbackContext;
            }
        }
    }
    if (callback == nullptr) {
        return {};
    }
    std::thread::id ranOn;
    // The callback runs after the lock is released, so it may call the scheduler's entries itself.
    // The join must come before the return: the thread uses local variables by reference, and
    // ranOn is complete only once it has ended.
    std::thread runner([&] {
        ranOn = std::this_thread::get_id();
        callback(context);
    });
    runner.join();
    return ranOn;
}

}  // namespace qnd
