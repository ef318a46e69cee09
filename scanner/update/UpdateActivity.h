// The update work that stop has to wait for before it releases the libraries: the threads started
// for updates and the update runs in progress on any thread (the scheduler's among them).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qnd {

class UpdateActivity {
  public:
    UpdateActivity() = default;
    // Waits for what is still running, as Close does.
    ~UpdateActivity();
    UpdateActivity(const UpdateActivity&) = delete;
    UpdateActivity& operator=(const UpdateActivity&) = delete;

    // A run announces itself; false once closed, and then it must not run.
    bool Enter();
    void Leave();
    // Runs the work on a thread of its own; false once closed. Threads that have ended are
    // joined here, so that the list does not grow.
    bool StartThread(std::function<void()> work);
    // Lets nothing new in, then waits until every run has left and every thread has ended.
    // Never called from one of the threads.
    void Close();
    // The same, waiting no longer than the bound for the runs to leave; false when one is still
    // inside (its thread is then joined by the destructor).
    bool Close(std::chrono::milliseconds bound);

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    // Needs mutex_ held.
    void JoinEnded();

    std::mutex mutex_;
    std::condition_variable left_;
    bool closed_ = false;
    uint32_t runs_ = 0;
    std::vector<Worker> workers_;
};

// Leaves the activity it entered when it goes out of scope.
class UpdateActivityVisit {
  public:
    explicit UpdateActivityVisit(UpdateActivity& activity)
        : activity_(activity), entered_(activity.Enter()) {}
    ~UpdateActivityVisit() {
        if (entered_) {
            activity_.Leave();
        }
    }
    UpdateActivityVisit(const UpdateActivityVisit&) = delete;
    UpdateActivityVisit& operator=(const UpdateActivityVisit&) = delete;

    bool Entered() const { return entered_; }

  private:
    UpdateActivity& activity_;
    bool entered_;
};

}  // namespace qnd
