// The stand-in host's clock: time moves only when the test advances it. While a clock is alive it
// is the tick count of every module in the process (see platform/TickCount.h), and it fires the
// timers scheduled on it in the order they fall due.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace qnd {

class VirtualClock {
  public:
    using Action = std::function<void()>;

    // Starts past 0, since a tick count of 0 often means "never".
    explicit VirtualClock(uint64_t startMilliseconds = 10000);
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    // The clock alive in this process, or null.
    static VirtualClock* Active();

    uint64_t Now() const;
    // The tick count as the platform reports it: the time modulo 2^32.
    uint32_t TickCount() const { return static_cast<uint32_t>(Now()); }

    // Runs the action on the thread that advances the clock past now + delay.
    void Schedule(uint32_t delayMilliseconds, Action action);
    // Moves time forward, stopping at each timer that falls due to run it with the clock at its
    // due time; a timer that an action schedules within the span also runs.
    void Advance(uint64_t milliseconds);
    // Moves time to the first timer's due time and runs what falls due then; false, and time
    // stands still, when no timer is pending.
    bool AdvanceToNextTimer();
    size_t PendingTimers() const;

  private:
    mutable std::mutex mutex_;
    uint64_t now_;
    uint64_t nextOrder_ = 0;
    // By due time, then by the order they were scheduled.
    std::map<std::pair<uint64_t, uint64_t>, Action> timers_;
};

}  // namespace qnd
