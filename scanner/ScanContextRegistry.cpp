// The registry of session contexts: one per session key, shared by the filters.
#include <vector>

#include "framework/host/Value.h"
#include "scanner/HttpScanContext.h"
#include "scanner/Pop3ScanContext.h"
#include "scanner/ScanContinuations.h"
#include "scanner/ScanPlugin.h"

namespace qnd {

ScanContext* ScanPlugin::OpenScanContext(const Value& session,
                                         const std::function<ScanContext*(uint32_t)>& make) {
    const uint32_t key = session.AsUInt32();
    const WriteLockGuard lock(settingsLock_);
    if (const auto found = scanContexts_.find(key); found != scanContexts_.end()) {
        return found->second;
    }
    ScanContext* const context = make(key);
    scanContexts_.emplace(key, context);
    return context;
}

HttpScanContext* ScanPlugin::OpenHttpScanContext(const Value& session) {
    return dynamic_cast<HttpScanContext*>(OpenScanContext(session, [this](uint32_t key) {
        return new HttpScanContext(*this, key, configuration_.HttpBufferHighWaterBytes(),
                                   settings_.Http.Enabled);
    }));
}

Pop3ScanContext* ScanPlugin::OpenPop3ScanContext(const Value& session) {
    return dynamic_cast<Pop3ScanContext*>(
        OpenScanContext(session, [this](uint32_t key) { return new Pop3ScanContext(*this, key); }));
}

void ScanPlugin::ReleaseScanContext(ScanContext* context) {
    if (context == nullptr) {
        return;
    }
    // Dropped last, after the lock: the waiting continuations' references.
    std::vector<ScanContinuation> waiting;
    const WriteLockGuard lock(settingsLock_);
    const auto found = scanContexts_.find(context->SessionKey);
    if (found == scanContexts_.end() || found->second != context) {
        return;
    }
    waiting = ScanContinuations::TakeAllOf(*context);
    context->Attached = false;
    scanContexts_.erase(found);
    context->DropReference();
}

}  // namespace qnd
