#include "framework/host/UDB.h"

#include "framework/host/CallingConvention.h"

namespace qnd::UDB {
namespace {

template <class Record>
using GetUserEntry = uint32_t(QND_HOSTCALL*)(UserHandle, Record**);
template <class Record>
using FreeUserEntry = uint32_t(QND_HOSTCALL*)(Record*);
using ReleaseUserEntry = uint32_t(QND_HOSTCALL*)(UserHandle);

}  // namespace

uint32_t GetUserA(UserHandle user, UserRecordA** record) {
    return Table().Forward<GetUserEntry<UserRecordA>>(kGetUserA, kMissing, user, record);
}

uint32_t GetUser(UserHandle user, UserRecord** record) {
    return Table().Forward<GetUserEntry<UserRecord>>(kGetUser, kMissing, user, record);
}

uint32_t FreeUserA(UserRecordA* record) {
    return Table().Forward<FreeUserEntry<UserRecordA>>(kFreeUserA, kMissing, record);
}

uint32_t FreeUser(UserRecord* record) {
    return Table().Forward<FreeUserEntry<UserRecord>>(kFreeUser, kMissing, record);
}

uint32_t ReleaseUser(UserHandle user) {
    return Table().Forward<ReleaseUserEntry>(kReleaseUser, kMissing, user);
}

}  // namespace qnd::UDB
