// What the host's user database returns for a user handle, in its wide and its 8-bit form.
#pragma once

#include <cstdint>

#include "framework/host/RecordLayout.h"

namespace qnd {

// Names one user of the host's user database; the component releases every handle it is given.
using UserHandle = uint32_t;

#pragma pack(push, 1)
template <class Char>
struct BasicUserRecord {
    uint32_t size;
    const Char* text04;
    const Char* text08;
    const Char* securityIdentifier;  // "S-1-0-0" for the anonymous user
    const Char* name;                // as written in log lines
    uint32_t value14;
    uint32_t value18;
    const Char* text1C;
};
#pragma pack(pop)

struct UserRecord : BasicUserRecord<char16_t> {};
struct UserRecordA : BasicUserRecord<char> {};

QND_PIN_SIZE(UserRecord, 0x20, 0x0C + 5 * kPointerBytes);
QND_PIN_OFFSET(UserRecord, text04, 0x04, 0x04);
QND_PIN_OFFSET(UserRecord, securityIdentifier, 0x0C, 0x04 + 2 * kPointerBytes);
QND_PIN_OFFSET(UserRecord, name, 0x10, 0x04 + 3 * kPointerBytes);
QND_PIN_OFFSET(UserRecord, text1C, 0x1C, 0x0C + 4 * kPointerBytes);
QND_PIN_SIZE(UserRecordA, 0x20, 0x0C + 5 * kPointerBytes);

}  // namespace qnd
