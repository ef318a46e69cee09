/*
 * Builds host interface records by hand and checks which entries a bound table will call. Most
 * tests bind a record to UDB and then call its forwarders, where 50 means that the entry could not
 * be used. The UDB binding is static and outlasts a test, so each test that expects a certain
 * state binds its own record first, apart from the unbound check.
 */
#include "framework/host/HostInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/host/CallingConvention.h"
#include "framework/host/HostText.h"
#include "framework/host/InterfaceDescriptor.h"
#include "framework/host/UDB.h"

namespace qnd {
namespace {

constexpr size_t kUdbEntries = 40;

// A record as a host lays it out: size, provider, name, then one native pointer per entry.
std::vector<unsigned char> MakeRecord(const char16_t* name, const std::vector<uintptr_t>& entries) {
    // The head takes 1028 bytes, with the name at 0x204 (516); entries follow directly. The size
    // field covers head and entries together.
    std::vector<unsigned char> bytes(1028 + entries.size() * sizeof(void*));
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data(), &size, 4);
    WriteHostText(bytes.data() + 0x204, name);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!entries.empty()) {
        std::memcpy(bytes.data() + 1028, entries.data(), entries.size() * sizeof(void*));
    }
    return bytes;
}

// Changes only the stated size. The bytes stay in place, so the tests can tell whether Bind obeys
// the field.
void SetSize(std::vector<unsigned char>& record, uint32_t size) {
    std::memcpy(record.data(), &size, 4);
}

uint32_t QND_HOSTCALL ReleaseUserEntry(UserHandle user) {
    return user + 1;
}
uint32_t QND_HOSTCALL GetUserEntry(UserHandle, UserRecord**) {
    return 0;
}

std::vector<uintptr_t> UdbEntries() {
    std::vector<uintptr_t> entries(kUdbEntries);
    entries[3] = reinterpret_cast<uintptr_t>(&GetUserEntry);
    entries[10] = reinterpret_cast<uintptr_t>(&ReleaseUserEntry);
    return entries;
}

// Holds only while nothing earlier in the process has left UDB bound.
TEST(HostInterface, UnboundUdbForwardersReturnFifty) {
    EXPECT_FALSE(UDB::Table().IsBound());
    EXPECT_EQ(UDB::ReleaseUser(7), 50u);
    EXPECT_EQ(UDB::GetUser(7, nullptr), 50u);
    EXPECT_EQ(UDB::FreeUser(nullptr), 50u);
}

TEST(HostInterface, BoundEntriesAreCalledAndMissingOnesGiveTheFixedResult) {
    const auto record = MakeRecord(u"UDB Interface", UdbEntries());
    UDB::Bind(record.data());
    EXPECT_TRUE(UDB::Table().IsBound());
    EXPECT_EQ(UDB::ReleaseUser(7), 8u);
    EXPECT_EQ(UDB::GetUser(7, nullptr), 0u);
    EXPECT_EQ(UDB::GetUserA(7, nullptr), 50u);  // entry 2 left empty
}

TEST(HostInterface, ShortSizeFieldLeavesLaterEntriesMissing) {
    auto record = MakeRecord(u"UDB Interface", UdbEntries());
    // Entry 3 is still covered, so GetUser works; entry 10 lies just past the end although its
    // pointer is in the buffer.
    SetSize(record, 1028 + 10 * sizeof(void*));  // entries 0 to 9 only
    UDB::Bind(record.data());
    EXPECT_EQ(UDB::GetUser(7, nullptr), 0u);
    EXPECT_EQ(UDB::ReleaseUser(7), 50u);
}

TEST(HostInterface, SizeCutInsideAnEntryLeavesThatEntryMissing) {
    auto record = MakeRecord(u"UDB Interface", UdbEntries());
    // With eight-byte pointers this covers half of entry 10, which must count as absent rather
    // than be read in part.
    SetSize(record, 1028 + 10 * sizeof(void*) + 4);
    UDB::Bind(record.data());
    EXPECT_EQ(UDB::ReleaseUser(7), 50u);
}

TEST(HostInterface, NullRecordWithdrawsTheInterface) {
    const auto record = MakeRecord(u"UDB Interface", UdbEntries());
    UDB::Bind(record.data());
    UDB::Bind(nullptr);
    EXPECT_FALSE(UDB::Table().IsBound());
    EXPECT_EQ(UDB::ReleaseUser(7), 50u);
    EXPECT_EQ(UDB::GetUser(7, nullptr), 50u);
}

TEST(HostInterface, RecordSmallerThanItsHeadIsIgnored) {
    const auto record = MakeRecord(u"UDB Interface", UdbEntries());
    UDB::Bind(record.data());
    auto tiny = MakeRecord(u"UDB Interface", {});
    // One byte less than the 1028-byte head. Such a record is ignored and the earlier binding
    // stays, whereas a null record withdraws it.
    SetSize(tiny, 1027);
    UDB::Bind(tiny.data());
    EXPECT_EQ(UDB::ReleaseUser(7), 8u);
}

TEST(HostInterface, OfferedAgainReplacesTheEarlierCopy) {
    // The temporary record dies at the end of this statement, so Bind has to copy what it needs.
    UDB::Bind(MakeRecord(u"UDB Interface", UdbEntries()).data());
    UDB::Bind(MakeRecord(u"UDB Interface", std::vector<uintptr_t>(kUdbEntries)).data());
    EXPECT_EQ(UDB::ReleaseUser(7), 50u);
}

TEST(HostInterface, InterfaceWithoutBoundFlagCountsAsBound) {
    HostInterface logging(u"Logging Interface", 53, BoundFlag::kNone);
    EXPECT_TRUE(logging.IsBound());
    EXPECT_EQ(logging.EntryAt<void (*)()>(0), nullptr);
    // Valid indexes run from 0 to 52, so 53 is out of range and gives null. Entry 0 is null too,
    // as no record was bound.
    EXPECT_EQ(logging.EntryAt<void (*)()>(53), nullptr);
    EXPECT_FALSE(logging.IsReady());
    logging.SetReady();
    EXPECT_TRUE(logging.IsReady());
}

}  // namespace
}  // namespace qnd
