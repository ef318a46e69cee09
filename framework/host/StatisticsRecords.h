// The statistics provider the scanning component registers and the action record it adds.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/InterfaceDescriptor.h"
#include "framework/host/RecordLayout.h"

namespace qnd {

using CounterAddedCallback = void(QND_HOSTCALL*)(const char16_t* counterName, uint32_t counterId);
using CounterRemovedCallback = void(QND_HOSTCALL*)(const char16_t* counterName);
using ReadCounterCallback = uint64_t(QND_HOSTCALL*)(const char16_t* counterName);
using RunActionCallback = void(QND_HOSTCALL*)(const char16_t* actionName);

#pragma pack(push, 1)
// Fixes the byte layout of two records that pass between the component and the host: a provider's
// table of callbacks, and the description of one action. Both are packed without padding, so each
// field directly follows the one before it. The pins after them hold sizes and offsets for 4-byte
// and 8-byte pointers, so a field that is added, moved or resized must agree with them.
struct StatisticsProviderDescriptor {
    InterfaceDescriptorHead head;  // only the size is set
    CounterAddedCallback counterAdded;
    CounterRemovedCallback counterRemoved;
    ReadCounterCallback readCounter;
    RunActionCallback runAction;
};

struct StatisticsActionRecord {
    uint32_t size;
    const char16_t* name;
    const char16_t* description;
    uint32_t reserved1;
    uint32_t reserved2[4];
    uint32_t one;
    uint32_t reserved3;
};
#pragma pack(pop)

// The head takes 0x404 (1028) bytes and four pointers follow: 1028 + 16 = 1044 with 4-byte
// pointers, 1060 with 8-byte ones.
QND_PIN_SIZE(StatisticsProviderDescriptor, 1044, 0x404 + 4 * kPointerBytes);
QND_PIN_OFFSET(StatisticsProviderDescriptor, readCounter, 0x40C, 0x404 + 2 * kPointerBytes);
QND_PIN_OFFSET(StatisticsProviderDescriptor, runAction, 0x410, 0x404 + 3 * kPointerBytes);

// The 32-bit fields add up to 32 bytes; the two text pointers bring that to 40 or 48.
QND_PIN_SIZE(StatisticsActionRecord, 40, 32 + 2 * kPointerBytes);
QND_PIN_OFFSET(StatisticsActionRecord, description, 0x08, 0x04 + kPointerBytes);
QND_PIN_OFFSET(StatisticsActionRecord, reserved2, 0x10, 0x08 + 2 * kPointerBytes);
QND_PIN_OFFSET(StatisticsActionRecord, one, 0x20, 0x18 + 2 * kPointerBytes);

}  // namespace qnd
