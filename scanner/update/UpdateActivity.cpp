/*
 * Admits update runs and threads until closed, then lets stop wait for them. The check of closed_
 * and the admission happen under one mutex, so work is either refused or seen by Close. Runs are
 * counted, threads are kept in a list, and Close waits for the count before it joins the list.
 */
#include "scanner/update/UpdateActivity.h"

#include <utility>

namespace qnd {

UpdateActivity::~UpdateActivity() {
    Close();
}

bool UpdateActivity::Enter() {
    const std::lock_guard lock(mutex_);
    if (closed_) {
        return false;
    }
    ++runs_;
    return true;
}

void UpdateActivity::Leave() {
    {
        const std::lock_guard lock(mutex_);
        --runs_;
    }
    left_.notify_all();
}

bool UpdateActivity::StartThread(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    if (closed_) {
        return false;
    }
    JoinEnded();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), ended] {
        work();
        // Set as the thread's last step, so JoinEnded, which joins with the mutex held, waits only
        // for a thread that is about to return.
        ended->store(true);
    });
    workers_.push_back({std::move(thread), std::move(ended)});
    return true;
}

void UpdateActivity::Close() {
    Close(std::chrono::milliseconds::max());
}

bool UpdateActivity::Close(std::chrono::milliseconds bound) {
    std::vector<Worker> workers;
    {
        std::unique_lock lock(mutex_);
        closed_ = true;
        const auto left = [this] { return runs_ == 0; };
        if (bound == std::chrono::milliseconds::max()) {
            left_.wait(lock, left);
        } else if (!left_.wait_for(lock, bound, left)) {
            // The activity stays closed and the workers stay in the list, so a later Close can
            // still join them.
            return false;
        }
        // Taken out of the list so that the joins happen without the mutex, which a thread may
        // still need in Leave or StartThread.
        workers.swap(workers_);
    }
    // Every run has left, so each thread is at its end or returns at once.
    for (Worker& worker : workers) {
        worker.thread.join();
    }
    return true;
}

void UpdateActivity::JoinEnded() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.ended->load()) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

}  // namespace qnd
