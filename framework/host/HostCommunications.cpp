#include "framework/host/HostCommunications.h"

#include "framework/host/CallingConvention.h"

namespace qnd::HostCommunications {
namespace {

using ConnectEntry = void(QND_HOSTCALL*)(const ComponentDescriptor*, const char16_t*);
using SendEntry = uint8_t(QND_HOSTCALL*)(ConnectionId, const void*, uint32_t);
using GetPropertyEntry = uint8_t(QND_HOSTCALL*)(ConnectionId, uint32_t, void*, uint32_t*);

}  // namespace

void Connect(const ComponentDescriptor* caller, const char16_t* peerIdentifier) {
    Table().ForwardVoid<ConnectEntry>(kConnect, caller, peerIdentifier);
}

uint8_t Send(ConnectionId connection, const void* bytes, uint32_t count) {
    return Table().Forward<SendEntry>(kSend, uint8_t{0}, connection, bytes, count);
}

uint8_t GetConnectionProperty(ConnectionId connection, uint32_t property, void* buffer,
                              uint32_t* size) {
    return Table().Forward<GetPropertyEntry>(kGetConnectionProperty, uint8_t{0}, connection,
                                             property, buffer, size);
}

}  // namespace qnd::HostCommunications
