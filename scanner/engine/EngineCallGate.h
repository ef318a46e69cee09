// Counts the calls through the engine's table in and out, so that the table is never emptied and
// the library never freed while a thread is inside a call.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qnd {

class EngineCallGate {
  public:
    // Lets calls in; closed until the library is bound.
    void Open();
    // Lets no new call in; the calls already inside go on.
    void Close();
    // True when the caller may call; it must then Leave.
    bool Enter();
    void Leave();
    // Waits up to the bound for every call inside to leave; true when none is left.
    bool WaitUntilEmpty(std::chrono::milliseconds bound);
    uint32_t CallsInside();

  private:
    std::mutex mutex_;
    std::condition_variable emptied_;
    bool open_ = false;
    uint32_t inside_ = 0;
};

// One call inside the gate while this lives, when the gate let it in.
class EngineCallPass {
  public:
    explicit EngineCallPass(EngineCallGate& gate) : gate_(gate), entered_(gate.Enter()) {}
    ~EngineCallPass() {
        if (entered_) {
            gate_.Leave();
        }
    }
    EngineCallPass(const EngineCallPass&) = delete;
    EngineCallPass& operator=(const EngineCallPass&) = delete;

    bool Entered() const { return entered_; }

  private:
    EngineCallGate& gate_;
    const bool entered_;
};

}  // namespace qnd
