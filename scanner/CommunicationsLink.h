// The "ComponentCommunicationsInterface" record the component publishes for its consoles.
#pragma once

#include <cstdint>

#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/InterfaceDescriptor.h"

namespace qnd {

// Refills the module's record for the request and publishes it; entry 6's answer is not used.
void PublishCommunications(const HostRequestRecord* request);

// True when the peer is the console component, whatever the letter case.
bool IsConsoleComponent(const char16_t* peerIdentifier);

}  // namespace qnd
