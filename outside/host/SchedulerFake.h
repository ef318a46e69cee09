// The host's "SchedulerInterface": finds, adds and updates tasks, and fires a task's callback
// with its context on a thread of its own.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/host/ScheduledTaskRecord.h"
#include "framework/host/Scheduler.h"
#include "outside/host/FakeInterface.h"
#include "outside/host/RecordedList.h"

namespace qnd {

class SchedulerFake : public ActiveFake<SchedulerFake> {
  public:
    struct Task {
        uint32_t id;
        std::u16string name;
        std::u16string description;
        ScheduledTaskRecord record;  // the last record added or updated, texts not kept
    };
    struct Call {
        std::string entry;  // "FindTask", "AddTask" or "UpdateTask"
        uint32_t taskId;
        uint32_t fieldMask;
        std::u16string name;
    };

    const char16_t* Name() const override { return u"SchedulerInterface"; }
    size_t EntryCount() const override { return Scheduler::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // A task the scheduler holds before the component starts; its identifier.
    uint32_t AddExisting(const std::u16string& name);
    std::vector<Task> Tasks() const;
    std::vector<Call> Calls() const { return calls_.All(); }
    void ClearRecords() override { calls_.Clear(); }

    // Runs the task's callback on a new thread and waits for it; the thread's id, or a default
    // id when the task is unknown or has no callback.
    std::thread::id Fire(uint32_t taskId) const;

  private:
    friend struct SchedulerEntries;

    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    uint32_t nextId_ = 1;
    RecordedList<Call> calls_;
};

}  // namespace qnd
