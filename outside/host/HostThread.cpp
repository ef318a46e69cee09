#include "outside/host/HostThread.h"

#include <stdexcept>

#include "platform/ui/WindowSend.h"
#include "platform/ui/WindowTimers.h"

namespace qnd {
namespace {

// How often an idle thread looks for timers fallen due on the host's clock.
constexpr std::chrono::milliseconds kIdleWait{2};

thread_local std::string currentName = "test";

// The thread's own window: it answers nothing, it only gives the thread a queue and a parent.
class ThreadWindow : public Window {
  public:
    intptr_t OnMessage(uint32_t, uintptr_t, intptr_t) override { return 0; }
};

}  // namespace

HostThread::HostThread(std::string name) : name_(std::move(name)), thread_([this] { Loop(); }) {
    if (!started_.WaitFor(kHostThreadTimeout)) {
        throw std::runtime_error("host thread " + name_ + " did not start");
    }
}

HostThread::~HostThread() {
    stopping_ = true;
    thread_.join();
}

void HostThread::Loop() {
    currentName = name_;
    ThreadWindow window;
    window_ = window.CreateHandle();
    started_.Set();
    while (!stopping_) {
        PumpWindowMessages();
        WaitForPostedMessages(kIdleWait);
    }
}

bool HostThread::Run(const std::function<void()>& task, std::chrono::milliseconds timeout) {
    return RunOnWindowThread(window_, task, timeout);
}

bool HostThread::Pump(std::chrono::milliseconds timeout) {
    return Run([] { PumpWindowMessages(); }, timeout);
}

std::string HostThread::CurrentName() {
    return currentName;
}

}  // namespace qnd
