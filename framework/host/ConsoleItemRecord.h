// The record the console component hands the host's console to add an item or find a node.
#pragma once

#include <cstdint>

#include "framework/host/RecordLayout.h"

namespace qnd {

// Kinds of console item.
inline constexpr uint32_t kConsoleItemTask = 0;
inline constexpr uint32_t kConsoleItemGroup = 1;
inline constexpr uint32_t kConsoleItemOwnView = 4;
inline constexpr uint32_t kConsoleItemHelpPage = 64;

#pragma pack(push, 1)
struct ConsoleItemRecord {
    uint32_t size;
    void* itemHandle;  // written by the host
    uint32_t reserved1;
    uint32_t kindFlags;
    uint32_t reserved2;
    const char16_t* caption;
    const char16_t* description;
    void* resourceModule;
    uint32_t iconResource;
    uint32_t extraValue;
    const void* viewRecord;
    void* owner;
    const char16_t* identifier;
    uint32_t reserved3;
};
#pragma pack(pop)

QND_PIN_SIZE(ConsoleItemRecord, 56, 28 + 7 * kPointerBytes);
QND_PIN_OFFSET(ConsoleItemRecord, kindFlags, 0x0C, 0x08 + kPointerBytes);
QND_PIN_OFFSET(ConsoleItemRecord, caption, 0x14, 0x10 + kPointerBytes);
QND_PIN_OFFSET(ConsoleItemRecord, iconResource, 0x20, 0x10 + 4 * kPointerBytes);
QND_PIN_OFFSET(ConsoleItemRecord, viewRecord, 0x28, 0x18 + 4 * kPointerBytes);
QND_PIN_OFFSET(ConsoleItemRecord, identifier, 0x30, 0x18 + 6 * kPointerBytes);

}  // namespace qnd
