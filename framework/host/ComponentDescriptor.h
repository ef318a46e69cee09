// The record by which a component makes itself known to the host; the host drives the component
// through its callbacks from then on.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/HostText.h"
#include "framework/host/InterfaceDescriptor.h"
#include "framework/host/RecordLayout.h"

namespace qnd {

using ReadyTestCallback = uint32_t(QND_HOSTCALL*)();
using CommunicationsRequestCallback = uint32_t(QND_HOSTCALL*)(const HostRequestRecord* request);
using NotificationCallback = uint32_t(QND_HOSTCALL*)(uint32_t type, uint32_t unused,
                                                     const void* record);
using StartCallback = uint32_t(QND_HOSTCALL*)();
using StopCallback = uint32_t(QND_HOSTCALL*)();

// Notification types a component acts on.
inline constexpr uint32_t kNotifyInterfaceOffered = 3;
inline constexpr uint32_t kNotifySubsystemAnnounced = 5;
inline constexpr uint32_t kNotifyStartFailureCheck = 8;

#pragma pack(push, 1)
// The two texts fill the space between the 4-byte size and offset 0x404, which makes
// kHostTextUnits 256: 4 + 2 * 256 * 2 = 1028. Changing that constant would move the fields after
// them.
struct ComponentDescriptor {
    uint32_t size;
    char16_t identifier[kHostTextUnits];
    char16_t displayName[kHostTextUnits];
    uint32_t one;
    // This single byte puts the following fields at odd offsets, such as 0x40D for self. Without
    // the packing, padding would follow it and shift the rest of the record.
    uint8_t consoleFlag;
    uint32_t reserved1;
    ComponentDescriptor* self;
    ReadyTestCallback readyTest;
    CommunicationsRequestCallback communicationsRequest;
    uint32_t reserved2;
    NotificationCallback notification;
    StartCallback start;
    StopCallback stop;
    uint32_t reserved3;
    uint32_t reserved4;
};
#pragma pack(pop)

// Up to self the record takes 0x40D (1037) bytes; then come six pointers and three 4-byte reserved
// fields. With 4-byte pointers that is 1037 + 24 + 12 = 1073, with 8-byte pointers 1037 + 48 + 12
// = 1097.
QND_PIN_SIZE(ComponentDescriptor, 1073, 0x40D + 6 * kPointerBytes + 12);
QND_PIN_OFFSET(ComponentDescriptor, one, 0x404, 0x404);
QND_PIN_OFFSET(ComponentDescriptor, consoleFlag, 0x408, 0x408);
QND_PIN_OFFSET(ComponentDescriptor, self, 0x40D, 0x40D);
QND_PIN_OFFSET(ComponentDescriptor, readyTest, 0x411, 0x40D + kPointerBytes);
QND_PIN_OFFSET(ComponentDescriptor, communicationsRequest, 0x415, 0x40D + 2 * kPointerBytes);
QND_PIN_OFFSET(ComponentDescriptor, reserved2, 0x419, 0x40D + 3 * kPointerBytes);
// From here the base is 0x411 rather than 0x40D, because the 4 bytes of reserved2 now lie in
// front. Three pointers also precede this field: 0x411 + 12 = 0x41D.
QND_PIN_OFFSET(ComponentDescriptor, notification, 0x41D, 0x411 + 3 * kPointerBytes);
QND_PIN_OFFSET(ComponentDescriptor, start, 0x421, 0x411 + 4 * kPointerBytes);
QND_PIN_OFFSET(ComponentDescriptor, stop, 0x425, 0x411 + 5 * kPointerBytes);
QND_PIN_OFFSET(ComponentDescriptor, reserved3, 0x429, 0x411 + 6 * kPointerBytes);

}  // namespace qnd
