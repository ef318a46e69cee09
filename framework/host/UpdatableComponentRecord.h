// The record by which the scanning component registers with the host's update system.
#pragma once

#include <cstdint>

#include "framework/host/RecordLayout.h"

namespace qnd {

#pragma pack(push, 1)
struct UpdatableComponentRecord {
    uint32_t size;
    uint8_t componentGuid[16];  // binary GUID: 32-bit, two 16-bit numbers, eight bytes
    uint8_t updateGuid[16];
    uint8_t one;
    uint8_t reserved1[3];
    const char16_t* productName;
    const char16_t* description;
    const char16_t* modulePath;
    void* resourceModule;
    uint32_t imageResource;
    uint16_t fileVersion[4];  // most significant first
    uint16_t twenty;
    uint16_t reserved2;
};
#pragma pack(pop)

QND_PIN_SIZE(UpdatableComponentRecord, 72, 0x38 + 4 * kPointerBytes);
QND_PIN_OFFSET(UpdatableComponentRecord, updateGuid, 0x14, 0x14);
QND_PIN_OFFSET(UpdatableComponentRecord, one, 0x24, 0x24);
QND_PIN_OFFSET(UpdatableComponentRecord, productName, 0x28, 0x28);
QND_PIN_OFFSET(UpdatableComponentRecord, modulePath, 0x30, 0x28 + 2 * kPointerBytes);
QND_PIN_OFFSET(UpdatableComponentRecord, resourceModule, 0x34, 0x28 + 3 * kPointerBytes);
QND_PIN_OFFSET(UpdatableComponentRecord, imageResource, 0x38, 0x28 + 4 * kPointerBytes);
QND_PIN_OFFSET(UpdatableComponentRecord, fileVersion, 0x3C, 0x2C + 4 * kPointerBytes);
QND_PIN_OFFSET(UpdatableComponentRecord, twenty, 0x44, 0x34 + 4 * kPointerBytes);

}  // namespace qnd
