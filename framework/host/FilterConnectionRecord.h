// The host's record of one filtered connection as the component sees it: the first word is the
// host's own, the second holds the session value the session-start callback returned. Both are
// pointer-sized: the session value sits at 0x04 in a 32-bit build and at 0x08 on x86-64.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/FilterDescriptors.h"
#include "framework/host/RecordLayout.h"

namespace qnd {

#pragma pack(push, 1)
struct FilterConnectionRecord {
    uintptr_t hostWord;
    FilterSession session;
};
#pragma pack(pop)

QND_PIN_SIZE(FilterConnectionRecord, 8, 2 * kPointerBytes);
QND_PIN_OFFSET(FilterConnectionRecord, session, 0x04, kPointerBytes);

// The session value the host keeps in the connection; null for no connection.
inline FilterSession SessionOfConnection(FilterConnection connection) {
    if (connection == nullptr) {
        return nullptr;
    }
    return LoadField<FilterSession>(connection, offsetof(FilterConnectionRecord, session));
}

}  // namespace qnd
