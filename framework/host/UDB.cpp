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
    return Table().Forward<GetUserEntry<UserRecordA>>(2, kMissing, user, record);
}

uint32_t GetUser(UserHandle user, UserRecord** record) {
    return Table().Forward<GetUserEntry<UserRecord>>(3, kMissing, user, record);
}

uint32_t FreeUserA(UserRecordA* record) {
    return Table().Forward<FreeUserEntry<UserRecordA>>(4, kMissing, record);
}

uint32_t FreeUser(UserRecord* record) {
    return Table().Forward<FreeUserEntry<UserRecord>>(5, kMissing, record);
}

uint32_t ReleaseUser(UserHandle user) {
    return Table().Forward<ReleaseUserEntry>(10, kMissing, user);
}

}  // namespace qnd::UDB
