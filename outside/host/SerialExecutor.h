// One worker thread that runs the tasks posted to it one at a time, in the order they came: the
// thread of one proxied connection. A task never runs inside the call that posts it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace qnd {

class SerialExecutor {
  public:
    using Task = std::function<void()>;

    SerialExecutor();
    // Discards what has not run yet and joins the thread.
    ~SerialExecutor();
    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    // False once the executor is closed: the task is dropped.
    bool Post(Task task);
    // From now on tasks are dropped, queued ones included; the one running finishes.
    void Close();
    // True once nothing is queued or running; false when the time ran out.
    bool WaitIdle(std::chrono::milliseconds timeout) const;
    bool IsCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    size_t DroppedTasks() const;

  private:
    void Run();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Task> tasks_;
    bool running_ = false;
    bool closed_ = false;
    bool stopping_ = false;
    size_t dropped_ = 0;
    std::thread thread_;
};

}  // namespace qnd
