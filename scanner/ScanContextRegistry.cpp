// The registry of session contexts: one per session key, shared by the filters.
#include <vector>

#include "framework/host/Value.h"
#include "scanner/ScanContinuations.h"
#include "scanner/ScanPlugin.h"
#include "scanner/http/HttpScanContext.h"
#include "scanner/mail/Pop3ScanContext.h"
#include "scanner/mail/SmtpScanContext.h"

namespace qnd {

// Keeps one scan context per session key in a map guarded by the settings lock. The three typed
// openers share one find-or-create path, which returns the registered context or builds it while
// holding the write lock. Releasing a context removes it and records its key as ended, and later
// opens consult that record.
template <typename Context, typename Make>
Context* ScanPlugin::OpenScanContext(const Value& session, ContextOpener opener, Make make) {
    const uint32_t key = session.AsUInt32();
    const WriteLockGuard lock(settingsLock_);
    if (const auto found = scanContexts_.find(key); found != scanContexts_.end()) {
        return dynamic_cast<Context*>(found->second);
    }
    // Checked after the lookup, so a script still reaches a live session. Once key 7 has ended, a
    // script gets null, while a SessionStart open forgets the mark and registers a new context.
    if (opener == ContextOpener::Script && endedSessions_.Contains(key)) {
        return nullptr;
    }
    endedSessions_.Forget(key);
    Context* const context = make(key);
    scanContexts_.emplace(key, context);
    return context;
}

HttpScanContext* ScanPlugin::OpenHttpScanContext(const Value& session, ContextOpener opener) {
    return OpenScanContext<HttpScanContext>(session, opener, [this](uint32_t key) {
        // Runs under the write lock OpenScanContext holds, so both settings are read consistently.
        return new HttpScanContext(*this, key, configuration_.HttpBufferHighWaterBytes(),
                                   settings_.Http.Enabled);
    });
}

SmtpScanContext* ScanPlugin::OpenSmtpScanContext(const Value& session, ContextOpener opener) {
    return OpenScanContext<SmtpScanContext>(
        session, opener, [this](uint32_t key) { return new SmtpScanContext(*this, key); });
}

Pop3ScanContext* ScanPlugin::OpenPop3ScanContext(const Value& session, ContextOpener opener) {
    return OpenScanContext<Pop3ScanContext>(
        session, opener, [this](uint32_t key) { return new Pop3ScanContext(*this, key); });
}

void ScanPlugin::ReleaseScanContext(ScanContext* context) {
    if (context == nullptr) {
        return;
    }
    // Dropped last, after the lock: the waiting continuations' references.
    std::vector<ScanContinuation> waiting;
    const WriteLockGuard lock(settingsLock_);
    const auto found = scanContexts_.find(context->SessionKey);
    // A repeated release, or a key now held by a newer context, changes nothing.
    if (found == scanContexts_.end() || found->second != context) {
        return;
    }
    waiting = ScanContinuations::TakeAllOf(*context);
    context->Attached = false;
    scanContexts_.erase(found);
    endedSessions_.Add(context->SessionKey);
    // Comes last because this may be the final reference, and the lines above still read the
    // context.
    context->DropReference();
}

bool ScanPlugin::UseScanContext(uint32_t sessionKey, const std::function<void(ScanContext&)>& use) {
    const ReadLockGuard lock(settingsLock_);
    const auto found = scanContexts_.find(sessionKey);
    if (found == scanContexts_.end()) {
        return false;
    }
    // Release needs the write lock, so the reference is good only until use returns.
    use(*found->second);
    return true;
}

}  // namespace qnd
