// The record handed to the host when a script event is raised: the event, the object that raises
// it and the parameter values, then what the host writes back (an outcome and a flag). The
// embedded-script evaluation takes its named arguments from the same record.
#pragma once

#include <cstdint>

#include "framework/host/RecordLayout.h"
#include "framework/host/TextObject.h"
#include "framework/host/ValueList.h"

namespace qnd {

#pragma pack(push, 1)
struct EventCallRecord {
    TextObject eventName;
    TextObject sourceName;
    ValueList parameters;  // in the order of the event's declared parameters
    uint32_t outcome = 0;  // written by the host
    TextObject text;
    ValueList moreValues;
    uint32_t reserved = 0;
    uint8_t flag = 0;  // written by the host
    uint8_t padding[3] = {};
    TextObject secondText;
    TextObject thirdText;
    uint32_t lastReserved = 0;
};
#pragma pack(pop)

inline constexpr size_t kEventCallTextBytes = sizeof(TextObject);
inline constexpr size_t kEventCallListBytes = sizeof(ValueList);

QND_PIN_SIZE(EventCallRecord, 128, 5 * kEventCallTextBytes + 2 * kEventCallListBytes + 16);
QND_PIN_OFFSET(EventCallRecord, sourceName, 0x10, kEventCallTextBytes);
QND_PIN_OFFSET(EventCallRecord, parameters, 0x20, 2 * kEventCallTextBytes);
QND_PIN_OFFSET(EventCallRecord, outcome, 0x30, 2 * kEventCallTextBytes + kEventCallListBytes);
QND_PIN_OFFSET(EventCallRecord, text, 0x34, 2 * kEventCallTextBytes + kEventCallListBytes + 4);
QND_PIN_OFFSET(EventCallRecord, moreValues, 0x44,
               3 * kEventCallTextBytes + kEventCallListBytes + 4);
QND_PIN_OFFSET(EventCallRecord, reserved, 0x54,
               3 * kEventCallTextBytes + 2 * kEventCallListBytes + 4);
QND_PIN_OFFSET(EventCallRecord, flag, 0x58, 3 * kEventCallTextBytes + 2 * kEventCallListBytes + 8);
QND_PIN_OFFSET(EventCallRecord, secondText, 0x5C,
               3 * kEventCallTextBytes + 2 * kEventCallListBytes + 12);
QND_PIN_OFFSET(EventCallRecord, thirdText, 0x6C,
               4 * kEventCallTextBytes + 2 * kEventCallListBytes + 12);
QND_PIN_OFFSET(EventCallRecord, lastReserved, 0x7C,
               5 * kEventCallTextBytes + 2 * kEventCallListBytes + 12);

}  // namespace qnd
