// The module's one registry of console links, made when the module loads.
#pragma once

#include "framework/host/ConsoleConnectionRegistry.h"

namespace qnd {

ConsoleConnectionRegistry& ConsoleConnections();

void AddConsoleConnection(ConnectionId id);
void RemoveConsoleConnection(ConnectionId id);
void BroadcastToConsoles(const MessageStream& stream);
void BroadcastToConsolesExcept(const MessageStream& stream, ConnectionId except);
ConnectionId FindConsoleConnection(uint32_t value);
uint8_t SendToConsoleConnection(const MessageStream& stream, uint32_t value);
bool ForEachConsoleConnection(int32_t property,
                              const ConsoleConnectionRegistry::MessageBuilder& build);

}  // namespace qnd
