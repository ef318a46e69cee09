// The "ComponentCommunicationsInterface" record each component publishes for its console link.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/InterfaceDescriptor.h"
#include "framework/host/RecordLayout.h"

namespace qnd {

using ConnectionId = uint32_t;

using ConnectionStateCallback = void(QND_HOSTCALL*)(ConnectionId connection, uint32_t first,
                                                    uint32_t second, uint8_t connected);
using ConnectionRequestCallback = uint8_t(QND_HOSTCALL*)(ConnectionId connection,
                                                         const char16_t* peerIdentifier);
using ConnectionClosedCallback = void(QND_HOSTCALL*)(ConnectionId connection);
using DataReceivedCallback = uint8_t(QND_HOSTCALL*)(ConnectionId connection, const uint8_t* bytes,
                                                    uint32_t count);
using CommunicationsNoOpCallback = void(QND_HOSTCALL*)();

inline constexpr char16_t kComponentCommunicationsInterfaceName[] =
    u"ComponentCommunicationsInterface";

#pragma pack(push, 1)
// The members lie without padding, so their order and widths are the layout shared with the host.
// A member added or resized moves the ones after it and breaks the pinned offsets below.
struct ComponentCommunicationsRecord {
    InterfaceDescriptorHead head;
    ConnectionStateCallback connectionState;
    ConnectionRequestCallback connectionRequest;
    ConnectionClosedCallback connectionClosed;
    DataReceivedCallback dataReceived;
    CommunicationsNoOpCallback noOp;
    uint32_t reserved1;
    uint32_t reserved2;
};
#pragma pack(pop)

// The head takes 0x404 (1028) bytes, followed by five pointers and two 4-byte fields. With 4-byte
// pointers that is 1028 + 20 + 8 = 1056, and with 8-byte pointers 1028 + 40 + 8 = 1076.
QND_PIN_SIZE(ComponentCommunicationsRecord, 1056, 0x404 + 5 * kPointerBytes + 8);
QND_PIN_OFFSET(ComponentCommunicationsRecord, connectionRequest, 0x408, 0x404 + kPointerBytes);
// Three callbacks come before this one, so 4-byte pointers give 0x404 + 12 = 0x410. This also
// fixes connectionClosed, which sits between the two pinned neighbours.
QND_PIN_OFFSET(ComponentCommunicationsRecord, dataReceived, 0x410, 0x404 + 3 * kPointerBytes);
QND_PIN_OFFSET(ComponentCommunicationsRecord, noOp, 0x414, 0x404 + 4 * kPointerBytes);
QND_PIN_OFFSET(ComponentCommunicationsRecord, reserved1, 0x418, 0x404 + 5 * kPointerBytes);

}  // namespace qnd
