#include "scanner/ScanObjectSessions.h"

#include "scanner/ScanContext.h"
#include "scanner/ScanPlugin.h"

namespace qnd {

std::optional<uint32_t> OpenScanObjectSession(ScanProtocol protocol, const Value& session) {
    switch (protocol) {
        case ScanProtocol::Http:
            // The context's key is the session's; the context itself is not touched here, so a
            // session ending meanwhile leaves nothing dangling.
            if (ScanPlugin::Instance().OpenHttpScanContext(
                    session, ScanPlugin::ContextOpener::Script) == nullptr) {
                return std::nullopt;
            }
            return session.AsUInt32();
        case ScanProtocol::Smtp:
        case ScanProtocol::Pop3:
            // The mail filters keep no session contexts yet: a script finds none.
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ScanObjectFlags> ReadScanObjectFlags(uint32_t sessionKey) {
    std::optional<ScanObjectFlags> flags;
    ScanPlugin::Instance().UseScanContext(sessionKey, [&flags](ScanContext& context) {
        // Copies both atomics while the read lock is held. When the key has no context the lambda
        // never runs and the result stays empty.
        flags = ScanObjectFlags{context.EngineReady, context.ScanEnabled};
    });
    return flags;
}

bool SetScanObjectEnabled(uint32_t sessionKey, bool enabled) {
    return ScanPlugin::Instance().UseScanContext(
        sessionKey, [enabled](ScanContext& context) { context.ScanEnabled = enabled; });
}

}  // namespace qnd
