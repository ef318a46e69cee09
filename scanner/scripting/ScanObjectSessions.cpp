/*
 * Connects scan objects to session contexts by key. Opening one asks the plugin for the protocol's
 * context and returns only the session's key; reading and setting the flags go through
 * UseScanContext, so no context pointer leaves these functions.
 */
#include "scanner/scripting/ScanObjectSessions.h"

#include "scanner/ScanContext.h"
#include "scanner/ScanPlugin.h"

namespace qnd {

namespace {

// The context's key is the session's; the context itself is not touched here, so a session
// ending meanwhile leaves nothing dangling.
std::optional<uint32_t> KeyIfOpened(const void* context, const Value& session) {
    if (context == nullptr) {
        return std::nullopt;
    }
    return session.AsUInt32();
}

}  // namespace

std::optional<uint32_t> OpenScanObjectSession(ScanProtocol protocol, const Value& session) {
    ScanPlugin& plugin = ScanPlugin::Instance();
    constexpr auto kScript = ScanPlugin::ContextOpener::Script;
    switch (protocol) {
        case ScanProtocol::Http:
            return KeyIfOpened(plugin.OpenHttpScanContext(session, kScript), session);
        case ScanProtocol::Smtp:
            return KeyIfOpened(plugin.OpenSmtpScanContext(session, kScript), session);
        case ScanProtocol::Pop3:
            return KeyIfOpened(plugin.OpenPop3ScanContext(session, kScript), session);
    }
    // A protocol value the switch does not list gets the same answer as a context that did not
    // open.
    return std::nullopt;
}

std::optional<ScanObjectFlags> ReadScanObjectFlags(uint32_t sessionKey) {
    std::optional<ScanObjectFlags> flags;
    ScanPlugin::Instance().UseScanContext(sessionKey, [&flags](ScanContext& context) {
        // Copied out while the context is in use; if the lambda is not run, flags stays empty and
        // the caller sees no session.
        flags = ScanObjectFlags{context.EngineReady, context.ScanEnabled};
    });
    return flags;
}

bool SetScanObjectEnabled(uint32_t sessionKey, bool enabled) {
    // The lookup's own result tells the caller whether the flag was set.
    return ScanPlugin::Instance().UseScanContext(
        sessionKey, [enabled](ScanContext& context) { context.ScanEnabled = enabled; });
}

}  // namespace qnd
