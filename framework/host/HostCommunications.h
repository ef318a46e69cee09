// Forwarders of the host's "HostCommunicationsInterface": the link between the two components.
// Every one returns 0 (false, nothing) when its entry is missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/HostInterfaces.h"

namespace qnd {

struct ComponentDescriptor;

// Connection properties the components read.
inline constexpr uint32_t kConnectionUserProperty = 3;
inline constexpr uint32_t kConnectionMatchProperty = 7;

namespace HostCommunications {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t { kConnect = 0, kSend = 2, kGetConnectionProperty = 11, kEntryCount = 14 };

void Connect(const ComponentDescriptor* caller, const char16_t* peerIdentifier);
// One whole message per call; false means the connection is gone.
uint8_t Send(ConnectionId connection, const void* bytes, uint32_t count);
// The size is the buffer's in bytes on the way in and what was written on the way out.
uint8_t GetConnectionProperty(ConnectionId connection, uint32_t property, void* buffer,
                              uint32_t* size);

}  // namespace HostCommunications
}  // namespace qnd
