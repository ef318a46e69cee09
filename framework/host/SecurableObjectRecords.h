// The records that register an object whose rights the host manages and place it in its tree.
#pragma once

#include <cstdint>

#include "framework/host/RecordLayout.h"

namespace qnd {

#pragma pack(push, 1)
// Packed to one byte, because the host finds the fields by offset. The texts are plain pointers,
// so the record owns none of them and they must outlive the registration call.
struct SecurableObjectRecord {
    uint32_t size;
    const char16_t* objectIdentifier;
    uint32_t firstValue;
    uint32_t secondValue;
    const char16_t* name;
    const char16_t* description;
    const char16_t* consoleModuleFile;
    uint32_t iconResource;
};

// Goes to the host after the object's own record. The registration functions use node kinds 0, 1,
// 2 and 5.
struct SecurableObjectNodeRecord {
    uint32_t size;
    uint32_t nodeKind;
    const char16_t* firstIdentifier;
    const char16_t* secondIdentifier;
    const char16_t* thirdText;
    const char16_t* name;
    const char16_t* description;
};
#pragma pack(pop)

// With 4-byte pointers this is 16 + 4 * 4 = 32 bytes; with 8-byte pointers it is 48.
QND_PIN_SIZE(SecurableObjectRecord, 32, 16 + 4 * kPointerBytes);
QND_PIN_OFFSET(SecurableObjectRecord, firstValue, 0x08, 0x04 + kPointerBytes);
QND_PIN_OFFSET(SecurableObjectRecord, name, 0x10, 0x0C + kPointerBytes);
QND_PIN_OFFSET(SecurableObjectRecord, iconResource, 0x1C, 0x0C + 4 * kPointerBytes);

QND_PIN_SIZE(SecurableObjectNodeRecord, 28, 8 + 5 * kPointerBytes);
QND_PIN_OFFSET(SecurableObjectNodeRecord, firstIdentifier, 0x08, 0x08);
QND_PIN_OFFSET(SecurableObjectNodeRecord, name, 0x14, 0x08 + 3 * kPointerBytes);
QND_PIN_OFFSET(SecurableObjectNodeRecord, description, 0x18, 0x08 + 4 * kPointerBytes);

}  // namespace qnd
