/*
 * Holds one registry for the module and offers free functions that forward to it, so callers need
 * not pass a registry around. Locking and the removal of failed connections happen inside the
 * registry.
 */
#include "framework/host/ConsoleConnections.h"

namespace qnd {
namespace {

ConsoleConnectionRegistry registry;

}  // namespace

// Gives out the registry itself, so calls made through the reference work on the same set and lock
// as the functions below.
ConsoleConnectionRegistry& ConsoleConnections() {
    return registry;
}

void AddConsoleConnection(ConnectionId id) {
    registry.Add(id);
}

void RemoveConsoleConnection(ConnectionId id) {
    registry.Remove(id);
}

void BroadcastToConsoles(const MessageStream& stream) {
    registry.Broadcast(stream);
}

void BroadcastToConsolesExcept(const MessageStream& stream, ConnectionId except) {
    registry.BroadcastExcept(stream, except);
}

ConnectionId FindConsoleConnection(uint32_t value) {
    return registry.FindByProperty(value);
}

uint8_t SendToConsoleConnection(const MessageStream& stream, uint32_t value) {
    return registry.SendToMatching(stream, value);
}

bool ForEachConsoleConnection(int32_t property,
                              const ConsoleConnectionRegistry::MessageBuilder& build) {
    return registry.SendBuiltToEach(property, build);
}

}  // namespace qnd
