// Forwarders of the host's "UDB Interface", the user database. Every one returns 50 when the
// interface is not bound or its entry is missing.
#pragma once

#include <cstdint>

#include "framework/host/HostInterfaces.h"

namespace qnd {

struct UserRecord;
using UserHandle = uint32_t;

namespace UDB {

inline constexpr uint32_t kMissing = 50;

uint32_t GetUserA(UserHandle user, UserRecord** record);
uint32_t GetUser(UserHandle user, UserRecord** record);
uint32_t FreeUserA(UserRecord* record);
uint32_t FreeUser(UserRecord* record);
uint32_t ReleaseUser(UserHandle user);

}  // namespace UDB
}  // namespace qnd
