// Bounded waits for what another thread or process does: every wait in a test ends, at the
// latest when its deadline passes.
#pragma once

#include <chrono>
#include <thread>

namespace qnd::test {

using WaitClock = std::chrono::steady_clock;

inline constexpr std::chrono::seconds kWaitLimit{20};
// Between two looks at the condition; zero only yields, for a wait that must not miss a short
// moment.
inline constexpr std::chrono::milliseconds kWaitStep{2};

class Deadline {
  public:
    explicit Deadline(WaitClock::duration limit = kWaitLimit) : at_(WaitClock::now() + limit) {}

    bool Passed() const { return WaitClock::now() > at_; }

  private:
    WaitClock::time_point at_;
};

// Looks at the condition until it holds or the deadline passes; whether it held.
template <typename Condition>
bool WaitUntil(const Deadline& deadline, Condition condition,
               WaitClock::duration step = kWaitStep) {
    while (!condition()) {
        if (deadline.Passed()) {
            return false;
        }
        if (step == WaitClock::duration::zero()) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(step);
        }
    }
    return true;
}

template <typename Condition>
bool WaitUntil(Condition condition, WaitClock::duration limit = kWaitLimit,
               WaitClock::duration step = kWaitStep) {
    return WaitUntil(Deadline(limit), condition, step);
}

}  // namespace qnd::test
