// The console component's record that ties its status panel to a console item.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/InterfaceDescriptor.h"
#include "framework/host/RecordLayout.h"

namespace qnd {

using ConsoleCreateWindowCallback = void*(QND_HOSTCALL*)(const void* viewRequest);
using ConsoleViewNotificationCallback = uint32_t(QND_HOSTCALL*)(const void* notification);
using ConsoleContentCallback = char16_t*(QND_HOSTCALL*)(const char16_t* path);
using ConsoleFreeContentCallback = void(QND_HOSTCALL*)(char16_t* content);
using ConsoleHelpCallback = uint32_t(QND_HOSTCALL*)(const void* record);

#pragma pack(push, 1)
struct ConsoleViewRecord {
    InterfaceDescriptorHead head;  // only the size is set
    ConsoleCreateWindowCallback createWindow;
    uint32_t reserved1;
    ConsoleViewNotificationCallback notification;
    uint32_t reserved2;
    ConsoleContentCallback content;
    ConsoleFreeContentCallback freeContent;
    ConsoleHelpCallback help;
    uint32_t reserved3;
};

// Where the host's view request keeps the item's owner, the parent window and the client rectangle.
struct ConsoleViewRequest {
    uint32_t reserved;
    void* owner;
    void* parentWindow;
    int32_t rectangle[4];
};
#pragma pack(pop)

QND_PIN_SIZE(ConsoleViewRecord, 1060, 0x404 + 5 * kPointerBytes + 12);
QND_PIN_OFFSET(ConsoleViewRecord, notification, 0x40C, 0x408 + kPointerBytes);
QND_PIN_OFFSET(ConsoleViewRecord, content, 0x414, 0x40C + 2 * kPointerBytes);
QND_PIN_OFFSET(ConsoleViewRecord, help, 0x41C, 0x40C + 4 * kPointerBytes);
QND_PIN_OFFSET(ConsoleViewRequest, owner, 0x04, 0x04);
QND_PIN_OFFSET(ConsoleViewRequest, rectangle, 0x0C, 0x04 + 2 * kPointerBytes);

}  // namespace qnd
