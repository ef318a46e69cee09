// The hold of one scan start on a scan-queue slot and on the kept job: taken together, and let go
// together on every way out of the start (a refusal, an exception) unless the engine took the
// scan, whose final event then gives both back.
#pragma once

#include <memory>

#include "scanner/ScanJob.h"

namespace qnd {

class ScanPlugin;

class ScanStart {
  public:
    // Waits for a slot, then keeps the job for the engine's events.
    ScanStart(ScanPlugin& plugin, std::shared_ptr<ScanJob> job);
    ~ScanStart() { Release(); }
    ScanStart(const ScanStart&) = delete;
    ScanStart& operator=(const ScanStart&) = delete;

    // What the engine gets as the scan's context.
    void* EngineContext() const { return engineContext_; }
    // The engine took the scan: its final event ends the job and gives the slot back.
    void HandOver() { held_ = false; }
    // Lets go of the job and the slot now; nothing after the first time.
    void Release();

  private:
    ScanPlugin& plugin_;
    void* engineContext_ = nullptr;
    bool held_ = true;
};

}  // namespace qnd
