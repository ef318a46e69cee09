/*
 * Connects the host's communication callbacks to the component. Publishing hands the host one
 * record filled with the callbacks below. A connection request is then tested by peer name and by
 * right, and an accepted console is registered until its closed callback removes it. Data from a
 * connection is unpacked into a message stream and passed to the plugin's message handler.
 */
#include "scanner/link/CommunicationsLink.h"

#include <exception>

#include "framework/host/CallingConvention.h"
#include "framework/host/CommunicationsPublication.h"
#include "framework/host/ConsoleConnectionUser.h"
#include "framework/host/ConsoleConnections.h"
#include "platform/WideChar.h"
#include "protocol/ComponentIdentity.h"
#include "scanner/ScanPlugin.h"
#include "scanner/link/ConsoleRights.h"

namespace qnd {
namespace {

// The single record of the module, refilled by each publish. It is initialized at compile time, so
// it doesn't depend on the order in which static objects are constructed.
constinit ComponentCommunicationsRecord communicationsRecord{};

void QND_HOSTCALL ScanPluginConnectionStateCallback(ConnectionId, uint32_t, uint32_t, uint8_t) {}

uint8_t QND_HOSTCALL ScanPluginConnectionRequestCallback(ConnectionId connection,
                                                         const char16_t* peerIdentifier) {
    return AcceptConsoleConnection(connection, peerIdentifier) ? 1 : 0;
}

void QND_HOSTCALL ScanPluginConnectionClosedCallback(ConnectionId connection) {
    RemoveConsoleConnection(connection);
}

// Each block is one whole message. One that cannot be read is dropped with a log line and
// changes nothing; the connection stays open either way.
uint8_t QND_HOSTCALL ScanPluginDataReceivedCallback(ConnectionId connection, const uint8_t* bytes,
                                                    uint32_t count) {
    ScanPlugin& plugin = ScanPlugin::Instance();
    // Nothing may be thrown out into the host that made the call, so both handlers stay, the
    // second for exceptions not derived from std::exception.
    try {
        MessageStream stream;
        if (!stream.Receive(bytes, count)) {
            plugin.Log(kLogError, u"A console message of %u bytes was incomplete and is dropped",
                       count);
            return 1;
        }
        plugin.HandleConsoleMessage(connection, stream);
    } catch (const std::exception& error) {
        plugin.Log(kLogError, u"A console message was dropped: %S", error.what());
    } catch (...) {
        plugin.Log(kLogError, u"A console message was dropped");
    }
    return 1;
}

void QND_HOSTCALL ScanPluginCommunicationsNoOpCallback() {}

}  // namespace

void PublishCommunications(const HostRequestRecord* request) {
    PublishCommunicationsRecord(
        communicationsRecord, request,
        {ScanPluginConnectionStateCallback, ScanPluginConnectionRequestCallback,
         ScanPluginConnectionClosedCallback, ScanPluginDataReceivedCallback,
         ScanPluginCommunicationsNoOpCallback});
}

bool AcceptConsoleConnection(ConnectionId connection, const char16_t* peerIdentifier) {
    // The peer name is tested first, so the right is looked up only for consoles. Registration
    // comes after both tests, which keeps refused peers out of the broadcasts.
    if (!IsConsoleComponent(peerIdentifier) ||
        !IsConsoleConnectionPermitted(connection, kEngineComponentId, kConsoleConnectRight)) {
        return false;
    }
    AddConsoleConnection(connection);
    return true;
}

// A null identifier is a refusal, tested before the comparison reads it.
bool IsConsoleComponent(const char16_t* peerIdentifier) {
    return peerIdentifier != nullptr && EqualsNoCase(peerIdentifier, kConsoleComponentId);
}

}  // namespace qnd
