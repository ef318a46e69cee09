/*
 * Keeps a simulated time and a map of timers sorted by due time, which the advancing thread runs.
 * One atomic pointer marks the living clock, and the exported tick source reads it on each call.
 */
#include "outside/host/VirtualClock.h"

#include <atomic>
#include <stdexcept>

#include "framework/host/CallingConvention.h"
#include "platform/TickCount.h"

namespace qnd {
namespace {

std::atomic<VirtualClock*> activeClock{nullptr};

}  // namespace

VirtualClock::VirtualClock(uint64_t startMilliseconds) : now_(startMilliseconds) {
    VirtualClock* expected = nullptr;
    // Only a null pointer is replaced, so a second clock throws and leaves the first one active.
    if (!activeClock.compare_exchange_strong(expected, this)) {
        throw std::logic_error("one virtual clock per process");
    }
}

VirtualClock::~VirtualClock() {
    activeClock = nullptr;
}

VirtualClock* VirtualClock::Active() {
    return activeClock;
}

uint64_t VirtualClock::Now() const {
    const std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::Schedule(uint32_t delayMilliseconds, Action action) {
    const std::lock_guard lock(mutex_);
    timers_.emplace(std::pair(now_ + delayMilliseconds, nextOrder_++), std::move(action));
}

void VirtualClock::Advance(uint64_t milliseconds) {
    std::unique_lock lock(mutex_);
    const uint64_t target = now_ + milliseconds;
    // From 10000, Advance(500) with a timer due at 10200 runs it at 10200 and ends at 10500.
    while (!timers_.empty() && timers_.begin()->first.first <= target) {
        auto due = timers_.extract(timers_.begin());
        now_ = due.key().first;
        // The action runs unlocked because it may call Now or Schedule, which take the same mutex.
        // Its timer has already left the map, so it cannot fire twice.
        lock.unlock();
        due.mapped()();
        lock.lock();
    }
    now_ = target;
}

bool VirtualClock::AdvanceToNextTimer() {
    uint64_t wait = 0;
    {
        const std::lock_guard lock(mutex_);
        if (timers_.empty()) {
            return false;
        }
        wait = timers_.begin()->first.first - now_;
    }
    // Called after the inner lock is gone, since Advance locks again.
    Advance(wait);
    return true;
}

size_t VirtualClock::PendingTimers() const {
    const std::lock_guard lock(mutex_);
    return timers_.size();
}

}  // namespace qnd

// The tick count of every module in a process that runs on the stand-in host.
QND_EXPORT uint32_t QndTickCountSource() {
    const qnd::VirtualClock* const clock = qnd::VirtualClock::Active();
    return clock != nullptr ? clock->TickCount() : qnd::SystemTickCount();
}
