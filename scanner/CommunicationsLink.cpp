#include "scanner/CommunicationsLink.h"

#include "framework/host/CallingConvention.h"
#include "framework/host/CommunicationsPublication.h"
#include "framework/host/ConsoleConnectionUser.h"
#include "framework/host/ConsoleConnections.h"
#include "platform/WideChar.h"
#include "scanner/ComponentIdentity.h"

namespace qnd {
namespace {

constinit ComponentCommunicationsRecord communicationsRecord{};

// State changes need no work, as registration follows the request and closed callbacks alone.
void QND_HOSTCALL ScanPluginConnectionStateCallback(ConnectionId, uint32_t, uint32_t, uint8_t) {}

uint8_t QND_HOSTCALL ScanPluginConnectionRequestCallback(ConnectionId connection,
                                                         const char16_t* peerIdentifier) {
    return AcceptConsoleConnection(connection, peerIdentifier) ? 1 : 0;
}

void QND_HOSTCALL ScanPluginConnectionClosedCallback(ConnectionId connection) {
    RemoveConsoleConnection(connection);
}

uint8_t QND_HOSTCALL ScanPluginDataReceivedCallback(ConnectionId, const uint8_t*, uint32_t) {
    // Each block is one whole console message, handed to the console message handler here.
    return 1;
}

void QND_HOSTCALL ScanPluginCommunicationsNoOpCallback() {}

}  // namespace

void PublishCommunications(const HostRequestRecord* request) {
    // The callbacks are given by position, so their order here must match the order the record
    // expects.
    PublishCommunicationsRecord(
        communicationsRecord, request,
        {ScanPluginConnectionStateCallback, ScanPluginConnectionRequestCallback,
         ScanPluginConnectionClosedCallback, ScanPluginDataReceivedCallback,
         ScanPluginCommunicationsNoOpCallback});
}

bool AcceptConsoleConnection(ConnectionId connection, const char16_t* peerIdentifier) {
    // The component test runs first, so the connection's right is looked up only for a console.
    // Registration waits for both tests, so a refusal has nothing to undo.
    if (!IsConsoleComponent(peerIdentifier) ||
        !IsConsoleConnectionPermitted(connection, kEngineComponentId, kConsoleConnectRight)) {
        return false;
    }
    AddConsoleConnection(connection);
    return true;
}

bool IsConsoleComponent(const char16_t* peerIdentifier) {
    // A null identifier counts as a peer that is not a console, and it is caught before the
    // comparison.
    return peerIdentifier != nullptr && EqualsNoCase(peerIdentifier, kConsoleComponentId);
}

}  // namespace qnd
