// The "ComponentCommunicationsInterface" record the component publishes for its consoles.
#pragma once

#include <cstdint>

#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/InterfaceDescriptor.h"

namespace qnd {

// Refills the module's record for the request and publishes it; entry 6's answer is not used.
void PublishCommunications(const HostRequestRecord* request);

// A console is accepted, and registered, when its user holds the connect right; any other
// peer is refused and not recorded.
bool AcceptConsoleConnection(ConnectionId connection, const char16_t* peerIdentifier);

// True when the peer is the console component, whatever the letter case.
bool IsConsoleComponent(const char16_t* peerIdentifier);

}  // namespace qnd
