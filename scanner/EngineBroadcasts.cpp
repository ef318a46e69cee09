// The messages the engine side sends to every console on its own: database information,
// engine status and the start and end of an update.
#include <array>

#include "framework/host/ConsoleConnections.h"
#include "protocol/ConsoleMessageCode.h"
#include "scanner/EngineBroadcasts.h"
#include "scanner/ScanPlugin.h"

namespace qnd {

MessageStream ConsoleMessage(ConsoleMessageCode code) {
    MessageStream stream;
    stream.SetMessageCode(code);
    return stream;
}

void BroadcastDatabaseInfo(const DatabaseInfo& databases) {
    MessageStream stream = ConsoleMessage(kMessageDatabaseInfo);
    databases.Write(stream);
    BroadcastToConsoles(stream);
}

void BroadcastUpdateStarted() {
    BroadcastToConsoles(ConsoleMessage(kMessageUpdateStarted));
}

void UpdateResultNotice::Broadcast() {
    MessageStream stream = ConsoleMessage(kMessageUpdateFinished);
    stream.WriteUInt32(Result);
    stream.WriteWideString(Text);
    BroadcastToConsoles(stream);
    Text.clear();
}

void ScanPlugin::BroadcastEngineStatus() {
    MessageStream stream = ConsoleMessage(kMessageEngineStatus);
    {
        const ReadLockGuard lock(settingsLock_);
        stream.WriteByte(engineLoaded_ ? 1 : 0);
        stream.WriteByte(engineReady_ ? 1 : 0);
        stream.WriteByte(updaterLoaded_ ? 1 : 0);
    }
    BroadcastToConsoles(stream);
}

}  // namespace qnd
