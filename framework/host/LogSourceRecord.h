// The record that registers a log source, in its wide form and its 8-bit form.
#pragma once

#include <cstdint>

#include "framework/host/RecordLayout.h"

namespace qnd {

// Both counts include the terminating zero, so the texts hold at most 60 and 116 units.
inline constexpr size_t kLogSourceNameUnits = 61;
inline constexpr size_t kLogSourceIdentifierUnits = 117;

#pragma pack(push, 1)
// Five 32-bit fields take 20 bytes, so the identifier starts at 20 + 61 * 2 = 142 (0x8E) and the
// type tag at 142 + 117 * 2 = 376 (0x178).
struct LogSourceRecordW {
    uint32_t size;
    uint32_t kind;
    uint32_t firstValue;
    uint32_t secondValue;
    uint32_t reserved;
    char16_t sourceName[kLogSourceNameUnits];
    char16_t identifier[kLogSourceIdentifierUnits];
    uint32_t typeTag;
    char16_t thirdText[kLogSourceNameUnits];
    uint16_t padding;
};

struct LogSourceRecordA {
    uint32_t size;
    uint32_t kind;
    uint32_t firstValue;
    uint32_t secondValue;
    uint32_t reserved;
    char sourceName[kLogSourceNameUnits];
    char identifier[kLogSourceIdentifierUnits];
    // The identifier ends at 20 + 61 + 117 = 198; with packing at 1, the two bytes that bring the
    // type tag to 200 (0xC8) must be spelled out.
    uint8_t padding1[2];
    uint32_t typeTag;
    char thirdText[kLogSourceNameUnits];
    uint8_t padding2[3];
};
#pragma pack(pop)

QND_PIN_SIZE(LogSourceRecordW, 504, 504);
QND_PIN_OFFSET(LogSourceRecordW, identifier, 0x08E, 0x08E);
QND_PIN_OFFSET(LogSourceRecordW, typeTag, 0x178, 0x178);
QND_PIN_OFFSET(LogSourceRecordW, thirdText, 0x17C, 0x17C);
QND_PIN_SIZE(LogSourceRecordA, 268, 268);
QND_PIN_OFFSET(LogSourceRecordA, identifier, 0x051, 0x051);
QND_PIN_OFFSET(LogSourceRecordA, typeTag, 0x0C8, 0x0C8);
QND_PIN_OFFSET(LogSourceRecordA, thirdText, 0x0CC, 0x0CC);

}  // namespace qnd
