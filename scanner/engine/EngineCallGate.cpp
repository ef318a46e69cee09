/*
 * Keeps an open flag and a count of calls under one mutex. Close only stops new entries, so a
 * caller closes first and then waits, or fresh calls could keep the count above zero.
 */
#include "scanner/engine/EngineCallGate.h"

namespace qnd {

void EngineCallGate::Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
}

void EngineCallGate::Close() {
    const std::lock_guard lock(mutex_);
    open_ = false;
}

bool EngineCallGate::Enter() {
    const std::lock_guard lock(mutex_);
    if (!open_) {
        return false;
    }
    ++inside_;
    return true;
}

void EngineCallGate::Leave() {
    bool emptied = false;
    {
        const std::lock_guard lock(mutex_);
        emptied = --inside_ == 0;
    }
    // Notified after the mutex is released, so a woken waiter need not block on it.
    if (emptied) {
        emptied_.notify_all();
    }
}

bool EngineCallGate::WaitUntilEmpty(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return emptied_.wait_for(lock, bound, [this] { return inside_ == 0; });
}

uint32_t EngineCallGate::CallsInside() {
    const std::lock_guard lock(mutex_);
    return inside_;
}

}  // namespace qnd
