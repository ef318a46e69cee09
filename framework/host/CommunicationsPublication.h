// Publishes a component's "ComponentCommunicationsInterface" record for a host request.
#pragma once

#include <cstdint>

#include "framework/host/ComponentCommunicationsRecord.h"

namespace qnd {

struct CommunicationsCallbacks {
    ConnectionStateCallback connectionState;
    ConnectionRequestCallback connectionRequest;
    ConnectionClosedCallback connectionClosed;
    DataReceivedCallback dataReceived;
    CommunicationsNoOpCallback noOp;
};

// Refills the module's record with the request's identifier (copied bounded), the interface
// name and the callbacks, and publishes it; returns entry 6's answer. The record must stay
// alive for the host.
uint32_t PublishCommunicationsRecord(ComponentCommunicationsRecord& record,
                                     const HostRequestRecord* request,
                                     const CommunicationsCallbacks& callbacks);

}  // namespace qnd
