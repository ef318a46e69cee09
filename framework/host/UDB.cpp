/*
 * Calls the host's user database through numbered entries of its interface table, passing the
 * arguments on unchanged. The entry number and function type must match the host's table. Records
 * pair up by entry: one fetched through 2 is freed through 4, one fetched through 3 through 5.
 */
#include "framework/host/UDB.h"

#include "framework/host/CallingConvention.h"

namespace qnd::UDB {
namespace {

using GetUserEntry = uint32_t(QND_HOSTCALL*)(UserHandle, UserRecord**);
using FreeUserEntry = uint32_t(QND_HOSTCALL*)(UserRecord*);
using ReleaseUserEntry = uint32_t(QND_HOSTCALL*)(UserHandle);

}  // namespace

uint32_t GetUserA(UserHandle user, UserRecord** record) {
    return Table().Forward<GetUserEntry>(2, kMissing, user, record);
}

uint32_t GetUser(UserHandle user, UserRecord** record) {
    return Table().Forward<GetUserEntry>(3, kMissing, user, record);
}

uint32_t FreeUserA(UserRecord* record) {
    return Table().Forward<FreeUserEntry>(4, kMissing, record);
}

uint32_t FreeUser(UserRecord* record) {
    return Table().Forward<FreeUserEntry>(5, kMissing, record);
}

uint32_t ReleaseUser(UserHandle user) {
    return Table().Forward<ReleaseUserEntry>(10, kMissing, user);
}

}  // namespace qnd::UDB
