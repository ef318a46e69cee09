// The host's ten entry points, handed to the component's entry point with a host context value.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/RecordLayout.h"

namespace qnd {

// Fixes the binary layout of the host's entry table and the signature of its entries. HostCore
// copies the table as an array of integers and reaches entries by index, so the order of the
// members is the contract: entry n lies n pointers from the start. The records are only passed by
// pointer, so forward declarations are enough.
struct ComponentDescriptor;
struct HostRequestRecord;
struct InterfaceDescriptorHead;

using HostContext = uintptr_t;

using HostUnusedEntry = void(QND_HOSTCALL*)();
using HostReallocateEntry = void*(QND_HOSTCALL*)(void* memory, uint32_t bytes);
using HostRegisterComponentEntry = uint32_t(QND_HOSTCALL*)(HostContext context,
                                                           ComponentDescriptor* descriptor);
using HostPublishInterfaceEntry = uint32_t(QND_HOSTCALL*)(const HostRequestRecord* request,
                                                          const InterfaceDescriptorHead* record,
                                                          uint32_t reserved);
using HostOneValueEntry = uint32_t(QND_HOSTCALL*)(uint32_t value);
using HostTwoValueEntry = uint32_t(QND_HOSTCALL*)(uint32_t first, uint32_t second);

#pragma pack(push, 1)
struct HostFunctionTable {
    HostUnusedEntry entry0;
    HostReallocateEntry reallocate;
    HostRegisterComponentEntry registerComponent;
    HostOneValueEntry entry3;
    HostUnusedEntry entry4;  // takes whatever its caller passes
    HostOneValueEntry entry5;
    HostPublishInterfaceEntry publishInterface;
    HostTwoValueEntry entry7;
    HostOneValueEntry entry8;
    HostTwoValueEntry entry9;
};
#pragma pack(pop)

// Must match the number of members, because Keep copies sizeof(HostFunctionTable) bytes into an
// array of this many integers.
inline constexpr int kHostFunctionCount = 10;
QND_PIN_SIZE(HostFunctionTable, 40, 10 * kPointerBytes);
// With four-byte pointers entry 2 lies at 2 * 4 = 8 and entry 6 at 6 * 4 = 24.
QND_PIN_OFFSET(HostFunctionTable, registerComponent, 8, 2 * kPointerBytes);
QND_PIN_OFFSET(HostFunctionTable, publishInterface, 24, 6 * kPointerBytes);

}  // namespace qnd
