/*
 * Publishes the callbacks through which the host reports the link to the engine, and turns them
 * into calls on the state model. An opened link is registered and asked for the engine's state, a
 * received block is parsed and handed to the model within the same call, and a closed link leaves
 * the registry. That work runs inside a guard, since the caller is host code that must not see an
 * exception.
 */
#include "console/ConsoleLink.h"

#include "console/ConsoleStateModel.h"
#include "framework/host/CallingConvention.h"
#include "framework/host/CommunicationsPublication.h"
#include "framework/host/ConsoleConnections.h"
#include "framework/host/MessageStream.h"
#include "protocol/ConsoleMessageCode.h"

namespace qnd {
namespace {

constinit ComponentCommunicationsRecord communicationsRecord{};

// No failure may reach the host: a callback that fails drops what it was doing.
template <class Action>
void Guarded(Action action) {
    try {
        action();
    } catch (...) {
    }
}

// The host's bytes as one whole message; a block that is not one is dropped.
void HandleEngineBlock(ConnectionId connection, const uint8_t* bytes, uint32_t count) {
    MessageStream stream;
    if (bytes == nullptr || !stream.Receive(bytes, count)) {
        return;
    }
    ConsoleStateModel::Instance().HandleEngineMessage(connection, stream);
}

void QND_HOSTCALL ConsoleConnectionStateCallback(ConnectionId connection, uint32_t, uint32_t,
                                                 uint8_t open) {
    if (open == 0) {
        return;
    }
    Guarded([connection] {
        // Registration comes first: the state request is broadcast to the registered links, so a
        // link not yet added would miss it.
        AddConsoleConnection(connection);
        ConsoleStateModel::Instance().RequestStateOverNewLink();
    });
}

uint8_t QND_HOSTCALL ConsoleConnectionRequestCallback(ConnectionId, const char16_t*) {
    return 1;
}

void QND_HOSTCALL ConsoleConnectionClosedCallback(ConnectionId connection) {
    Guarded([connection] { RemoveConsoleConnection(connection); });
}

uint8_t QND_HOSTCALL ConsoleDataReceivedCallback(ConnectionId connection, const uint8_t* bytes,
                                                 uint32_t count) {
    Guarded([=] { HandleEngineBlock(connection, bytes, count); });
    // The answer is 1 even for a block that was dropped or whose handling threw.
    return 1;
}

void QND_HOSTCALL ConsoleCommunicationsNoOpCallback() {}

}  // namespace

uint32_t PublishConsoleCommunications(const HostRequestRecord* request) {
    return PublishCommunicationsRecord(
        communicationsRecord, request,
        {ConsoleConnectionStateCallback, ConsoleConnectionRequestCallback,
         ConsoleConnectionClosedCallback, ConsoleDataReceivedCallback,
         ConsoleCommunicationsNoOpCallback});
}

}  // namespace qnd
