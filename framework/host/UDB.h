// Forwarders of the host's "UDB Interface", the user database. Every one returns 50 when the
// interface is not bound or its entry is missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/HostInterfaces.h"
#include "framework/host/UserRecord.h"

namespace qnd {

namespace UDB {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t {
    kGetUserA = 2,
    kGetUser = 3,
    kFreeUserA = 4,
    kFreeUser = 5,
    kReleaseUser = 10,
    kEntryCount = 40
};

inline constexpr uint32_t kMissing = 50;

uint32_t GetUserA(UserHandle user, UserRecordA** record);
uint32_t GetUser(UserHandle user, UserRecord** record);
uint32_t FreeUserA(UserRecordA* record);
uint32_t FreeUser(UserRecord* record);
uint32_t ReleaseUser(UserHandle user);

}  // namespace UDB
}  // namespace qnd
