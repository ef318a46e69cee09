/*
 * Runs queued tasks one after another on a single worker thread. Post and Close change the queue
 * under the mutex and then wake every waiter, because the worker and the callers of WaitIdle share
 * one condition variable. The worker sleeps until there is a task or the destructor has asked it
 * to stop.
 */
#include "outside/host/SerialExecutor.h"

#include <exception>
#include <string>

#include "outside/host/FakeHost.h"

namespace qnd {

SerialExecutor::SerialExecutor() : thread_([this] { Run(); }) {}

SerialExecutor::~SerialExecutor() {
    {
        const std::lock_guard lock(mutex_);
        // Set before Close, whose notification wakes the worker: it then finds the queue empty and
        // returns, so the join can finish.
        stopping_ = true;
    }
    Close();
    thread_.join();
}

bool SerialExecutor::Post(Task task) {
    {
        const std::lock_guard lock(mutex_);
        if (closed_) {
            ++dropped_;
            return false;
        }
        tasks_.push_back(std::move(task));
    }
    changed_.notify_all();
    return true;
}

void SerialExecutor::Close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        dropped_ += tasks_.size();
        tasks_.clear();
    }
    changed_.notify_all();
}

bool SerialExecutor::WaitIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return tasks_.empty() && !running_; });
}

size_t SerialExecutor::DroppedTasks() const {
    const std::lock_guard lock(mutex_);
    return dropped_;
}

void SerialExecutor::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) {
            return;
        }
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& error) {
            FakeHost::ReportFault(std::string("a connection task raised: ") + error.what());
        }
        // Frees what the task captured while the lock is released and the task still counts as
        // running, so WaitIdle reports idle only after the captures are gone.
        task = nullptr;
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace qnd
