// An event that stays signalled until it is reset, releasing every waiter meanwhile.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qnd {

class ManualResetEvent {
  public:
    explicit ManualResetEvent(bool signalled = false) : signalled_(signalled) {}
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    void Wait() const;
    // False when the time ran out before the event was signalled.
    bool WaitFor(std::chrono::milliseconds timeout) const;

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    // Changed only under the mutex; read without it by a Set or Reset that would change nothing.
    std::atomic<bool> signalled_;
};

}  // namespace qnd
