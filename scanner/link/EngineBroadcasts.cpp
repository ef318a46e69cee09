// The messages the engine side sends to every console on its own: database information,
// engine status and the start and end of an update.
#include "scanner/link/EngineBroadcasts.h"

#include "framework/host/ConsoleConnections.h"
#include "protocol/ConsoleMessage.h"
#include "protocol/EngineFlags.h"
#include "protocol/UpdateFinished.h"
#include "scanner/ScanPlugin.h"

namespace qnd {

void BroadcastDatabaseInfo(const DatabaseInfo& databases) {
    BroadcastToConsoles(ConsoleMessage(kMessageDatabaseInfo, databases));
}

void BroadcastUpdateStarted() {
    BroadcastToConsoles(ConsoleMessage(kMessageUpdateStarted));
}

void UpdateResultNotice::Broadcast() {
    BroadcastToConsoles(ConsoleMessage(kMessageUpdateFinished, UpdateFinished{Result, Text}));
    Text.clear();
}

void ScanPlugin::BroadcastEngineStatus() {
    EngineFlags flags;
    {
        const ReadLockGuard lock(settingsLock_);
        flags = {engineLoaded_, engineReady_, updaterLoaded_};
    }
    BroadcastToConsoles(ConsoleMessage(kMessageEngineStatus, flags));
}

}  // namespace qnd
