// One of the host's own threads: its window thread, the data thread of a console link, the
// thread it stops components on. It runs what it is handed, in order, and between times pumps
// the window system for the windows it owns, as a host thread with windows does. The calls a
// component makes on it are logged under its name.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/ManualResetEvent.h"
#include "platform/ui/Window.h"

namespace qnd {

// How long the host waits for one of its threads to run what it was handed.
inline constexpr std::chrono::milliseconds kHostThreadTimeout{10000};

class HostThread {
  public:
    explicit HostThread(std::string name);
    // Stops pumping and joins the thread.
    ~HostThread();
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    const std::string& Name() const { return name_; }
    // A window the thread owns, the parent of the windows created there.
    WindowHandle Window() const { return window_; }

    // Runs the task on the thread and waits for it at most the time-out; false when it did not
    // run in time, and then it never runs.
    bool Run(const std::function<void()>& task,
             std::chrono::milliseconds timeout = kHostThreadTimeout);
    // Delivers what waits for the thread's windows, due timers included, and waits for that.
    bool Pump(std::chrono::milliseconds timeout = kHostThreadTimeout);

    // The name of the host thread the caller runs on, or "test" for any other thread.
    static std::string CurrentName();

  private:
    void Loop();

    const std::string name_;
    std::atomic<bool> stopping_ = false;
    std::atomic<WindowHandle> window_ = 0;
    ManualResetEvent started_;
    std::thread thread_;
};

}  // namespace qnd
