// The console's end of the link to the engine: the "ComponentCommunicationsInterface" record it
// publishes, and the callbacks through which the host reports the link and its messages.
#pragma once

#include "framework/host/InterfaceDescriptor.h"

namespace qnd {

// Refills the module's record for the request and publishes it; returns entry 6's answer.
uint32_t PublishConsoleCommunications(const HostRequestRecord* request);

}  // namespace qnd
