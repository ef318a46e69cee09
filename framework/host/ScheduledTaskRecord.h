// The record that adds, updates or looks up a scheduled task.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/RecordLayout.h"

namespace qnd {

using ScheduledTaskCallback = void(QND_HOSTCALL*)(void* context);

// The mask tells the host which fields of the record count. An add sends every bit, while an
// update sends just bits 13 and 14 (0x6000), so an existing task is not rewritten whole.
inline constexpr uint32_t kTaskFieldsAll = 0xFFFFFFFF;
inline constexpr uint32_t kTaskFieldsUpdate = 0x6000;
inline constexpr uint32_t kTaskFieldsLookup = 2;

#pragma pack(push, 1)
// Packed to one byte because the host reads it by offset: with 8-byte pointers, natural alignment
// would move name from 0x0C to 0x10. AddOrUpdateScheduledTask sets only size, taskId and
// fieldMask, so the other fields reach the host as the caller filled them.
struct ScheduledTaskRecord {
    uint32_t size;
    uint32_t taskId;
    uint32_t fieldMask;
    const char16_t* name;
    const char16_t* description;
    uint32_t twelve;
    uint16_t firstRun[8];  // the SYSTEMTIME fields, year first
    uint32_t two;
    uint32_t one;
    uint32_t four;
    uint16_t shortTwo;
    uint16_t shortZero;
    uint32_t reserved1[2];
    uint8_t reserved2[16];
    ScheduledTaskCallback callback;
    void* callbackContext;
    uint32_t lastOne;
    uint8_t reserved3[32];
};
#pragma pack(pop)

// The formula counts four pointers: 0x6C + 4 * 4 = 124 bytes with 4-byte pointers, 140 with 8-byte
// ones. A new or resized field shifts the pins after it.
QND_PIN_SIZE(ScheduledTaskRecord, 124, 0x6C + 4 * kPointerBytes);
QND_PIN_OFFSET(ScheduledTaskRecord, name, 0x0C, 0x0C);
QND_PIN_OFFSET(ScheduledTaskRecord, twelve, 0x14, 0x0C + 2 * kPointerBytes);
QND_PIN_OFFSET(ScheduledTaskRecord, firstRun, 0x18, 0x10 + 2 * kPointerBytes);
QND_PIN_OFFSET(ScheduledTaskRecord, two, 0x28, 0x20 + 2 * kPointerBytes);
QND_PIN_OFFSET(ScheduledTaskRecord, shortTwo, 0x34, 0x2C + 2 * kPointerBytes);
QND_PIN_OFFSET(ScheduledTaskRecord, reserved1, 0x38, 0x30 + 2 * kPointerBytes);
QND_PIN_OFFSET(ScheduledTaskRecord, callback, 0x50, 0x48 + 2 * kPointerBytes);
QND_PIN_OFFSET(ScheduledTaskRecord, callbackContext, 0x54, 0x48 + 3 * kPointerBytes);
QND_PIN_OFFSET(ScheduledTaskRecord, lastOne, 0x58, 0x48 + 4 * kPointerBytes);

}  // namespace qnd
