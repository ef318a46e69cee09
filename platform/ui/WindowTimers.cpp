#include "platform/ui/WindowTimers.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/TickCount.h"
#include "platform/ui/WindowMessageQueue.h"
#include "platform/ui/WindowMessages.h"

namespace qnd {
namespace {

struct Timer {
    uint32_t interval;
    uint32_t due;
};

struct TimerTable {
    std::mutex mutex;
    std::map<std::pair<WindowHandle, uintptr_t>, Timer> timers;
};

// Never destroyed, as the window registry: windows may be destroyed after every static.
TimerTable& Timers() {
    static auto* const table = new TimerTable;
    return *table;
}

// The tick count wraps; a due time at most half the range behind counts as reached.
bool Reached(uint32_t now, uint32_t due) {
    return static_cast<int32_t>(now - due) >= 0;
}

}  // namespace

uintptr_t SetWindowTimer(WindowHandle window, uintptr_t id, uint32_t milliseconds) {
    if (id == 0 || !IsWindow(window)) {
        return 0;
    }
    TimerTable& table = Timers();
    const std::lock_guard lock(table.mutex);
    table.timers[{window, id}] = Timer{milliseconds, TickCount() + milliseconds};
    return id;
}

bool KillWindowTimer(WindowHandle window, uintptr_t id) {
    TimerTable& table = Timers();
    const std::lock_guard lock(table.mutex);
    return table.timers.erase({window, id}) != 0;
}

void ForgetWindowTimers(WindowHandle window) {
    TimerTable& table = Timers();
    const std::lock_guard lock(table.mutex);
    std::erase_if(table.timers,
                  [window](const auto& timer) { return timer.first.first == window; });
}

size_t PostDueTimerMessages() {
    std::vector<std::pair<WindowHandle, uintptr_t>> due;
    {
        TimerTable& table = Timers();
        const std::lock_guard lock(table.mutex);
        const uint32_t now = TickCount();
        const std::shared_ptr<WindowMessageQueue> thisThread = WindowMessageQueue::ForThisThread();
        for (auto it = table.timers.begin(); it != table.timers.end();) {
            Timer& timer = it->second;
            const std::shared_ptr<WindowMessageQueue> owner =
                WindowMessageQueue::OfWindow(it->first.first);
            if (owner == nullptr) {
                it = table.timers.erase(it);
                continue;
            }
            if (owner == thisThread && Reached(now, timer.due)) {
                timer.due = now + timer.interval;
                due.push_back(it->first);
            }
            ++it;
        }
    }
    size_t posted = 0;
    for (const auto& [window, id] : due) {
        posted += PostWindowMessage(window, WM_TIMER, id, 0) ? 1 : 0;
    }
    return posted;
}

size_t PumpWindowMessages() {
    PostDueTimerMessages();
    return DispatchPostedMessages();
}

}  // namespace qnd
