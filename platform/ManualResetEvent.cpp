#include "platform/ManualResetEvent.h"

namespace qnd {

// An event already in the state asked for is left alone: no waiter can be waiting for a signal
// that is already there, and a Set or Reset that changes nothing needs no lock.
void ManualResetEvent::Set() {
    if (signalled_) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    changed_.notify_all();
}

void ManualResetEvent::Reset() {
    if (!signalled_) {
        return;
    }
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool ManualResetEvent::IsSet() const {
    return signalled_;
}

void ManualResetEvent::Wait() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return signalled_.load(); });
}

bool ManualResetEvent::WaitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return signalled_.load(); });
}

}  // namespace qnd
