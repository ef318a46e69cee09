/*
 * Fills a caller-owned communications record in place, from the request's identifier and a set of
 * callbacks, and hands it to the host.
 */
#include "framework/host/CommunicationsPublication.h"

#include <cstring>

#include "framework/host/HostCore.h"
#include "framework/host/HostText.h"

namespace qnd {

uint32_t PublishCommunicationsRecord(ComponentCommunicationsRecord& record,
                                     const HostRequestRecord* request,
                                     const CommunicationsCallbacks& callbacks) {
    // Clears what an earlier publication left and gives the two reserved fields their zeros;
    // nothing below sets them.
    std::memset(&record, 0, sizeof record);
    record.head.size = sizeof record;
    WriteHostText(record.head.identifier, RequestIdentifierOf(request).c_str());
    WriteHostText(record.head.name, kComponentCommunicationsInterfaceName);
    record.connectionState = callbacks.connectionState;
    record.connectionRequest = callbacks.connectionRequest;
    record.connectionClosed = callbacks.connectionClosed;
    record.dataReceived = callbacks.dataReceived;
    record.noOp = callbacks.noOp;
    // Publishing comes last because the host receives a pointer to this record, not a finished
    // copy.
    return HostCore::PublishInterface(request, &record.head, 0);
}

}  // namespace qnd
