// The record by which a script event is raised: the event's and the raiser's names, the
// parameter values in declared order, and what the host answers (an outcome and a flag).
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/host/RecordLayout.h"
#include "framework/host/TextObject.h"
#include "framework/host/ValueList.h"

namespace qnd {

#pragma pack(push, 1)
struct EventCallRecord {
    TextObject eventName;
    TextObject raiserName;
    ValueList parameters;
    uint32_t outcome = 0;  // written by the host
    TextObject firstText;
    ValueList secondValues;
    uint32_t firstReserved = 0;
    uint8_t handled = 0;  // written by the host
    uint8_t padding[3] = {};
    TextObject secondText;
    TextObject thirdText;
    uint32_t secondReserved = 0;
};
#pragma pack(pop)

struct EventCallRecordLayout {
    static constexpr size_t T = sizeof(TextObject);
    static constexpr size_t L = sizeof(ValueList);
    QND_PIN_SIZE(EventCallRecord, 128, 5 * T + 2 * L + 16);
    QND_PIN_OFFSET(EventCallRecord, raiserName, 0x10, T);
    QND_PIN_OFFSET(EventCallRecord, parameters, 0x20, 2 * T);
    QND_PIN_OFFSET(EventCallRecord, outcome, 0x30, 2 * T + L);
    QND_PIN_OFFSET(EventCallRecord, firstText, 0x34, 2 * T + L + 4);
    QND_PIN_OFFSET(EventCallRecord, secondValues, 0x44, 3 * T + L + 4);
    QND_PIN_OFFSET(EventCallRecord, firstReserved, 0x54, 3 * T + 2 * L + 4);
    QND_PIN_OFFSET(EventCallRecord, handled, 0x58, 3 * T + 2 * L + 8);
    QND_PIN_OFFSET(EventCallRecord, secondText, 0x5C, 3 * T + 2 * L + 12);
    QND_PIN_OFFSET(EventCallRecord, thirdText, 0x6C, 4 * T + 2 * L + 12);
    QND_PIN_OFFSET(EventCallRecord, secondReserved, 0x7C, 5 * T + 2 * L + 12);
};

// The outcome number that, like the handled flag, makes a raised event count as answered.
inline constexpr uint32_t kEventOutcomeAnswered = 1;

// Raises the event with the values, in the order the event declared its parameters; true when
// the host set the handled flag or answered with outcome 1.
bool RaiseScriptEvent(std::u16string_view eventName, std::u16string_view raiserName,
                      const ValueList& parameters);

}  // namespace qnd
