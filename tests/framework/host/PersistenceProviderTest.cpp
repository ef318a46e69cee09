/*
 * Checks the persistence forwarders against a table of recording entries instead of a real store.
 * RecordingTable fills the table with an entry per slot under test, and Cases pairs each slot with
 * a forwarder call, the argument words that should arrive and the status expected when the slot is
 * empty. Both tests run the same Cases, first with the filled table and then with one of zeros, so
 * a row added to Cases is covered both ways. Bind has to come before the cases run, because the
 * forwarders go through the bound table.
 */
#include "framework/host/PersistenceProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "outside/host/OfferedInterfaceRecord.h"
#include "tests/support/RecordingEntries.h"

namespace qnd {
namespace {

using test::Word;

// Fixes the result type at uint32_t, since the entries in this table all answer with a status. The
// index and the argument types are left to the caller, and they must match the real signature of
// that slot for the recorded words to line up.
template <size_t Index, class... Args>
uintptr_t Entry() {
    return test::EntryWord<Index, uint32_t, Args...>();
}

std::vector<uintptr_t> RecordingTable() {
    // The vector starts as zeros, so slots 2, 3 and 18 stay empty; no case below calls through
    // them. The table keeps its full 19 slots all the same.
    std::vector<uintptr_t> entries(19);
    entries[0] = Entry<0, SettingKey, const char*, uint32_t, SettingKey*>();
    entries[1] = Entry<1, SettingKey, const char16_t*, uint32_t, SettingKey*>();
    entries[4] = Entry<4, SettingKey, const char*>();
    entries[5] = Entry<5, SettingKey, const char16_t*>();
    entries[6] = Entry<6, SettingKey>();
    entries[7] = Entry<7, SettingKey, const char*, void*, uint32_t*, uint32_t*>();
    entries[8] = Entry<8, SettingKey, const char16_t*, void*, uint32_t*, uint32_t*>();
    entries[9] = Entry<9, SettingKey, const char*, const void*, uint32_t, uint32_t>();
    entries[10] = Entry<10, SettingKey, const char16_t*, const void*, uint32_t, uint32_t>();
    entries[11] = Entry<11, SettingKey, const char*>();
    entries[12] = Entry<12, SettingKey, const char16_t*>();
    entries[13] = Entry<13, SettingKey, uint32_t*, uint32_t*>();
    entries[14] = Entry<14, SettingKey, uint32_t, char*, uint32_t*>();
    entries[15] = Entry<15, SettingKey, uint32_t, char16_t*, uint32_t*>();
    entries[16] = Entry<16, SettingKey, uint32_t, char*, uint32_t*, uint32_t*, void*, uint32_t*>();
    entries[17] =
        Entry<17, SettingKey, uint32_t, char16_t*, uint32_t*, uint32_t*, void*, uint32_t*>();
    return entries;
}

using test::ForwarderCase;
// One status stands for a missing entry in all the rows, unlike tables whose forwarders have a
// fixed result of their own.
constexpr uintptr_t kMissing = PersistenceProvider::kEntryMissing;

// An invented handle value that is compared as a number and has no object behind it.
const auto key = reinterpret_cast<SettingKey>(0x1000);
const char16_t* const wideName = u"Name";
const char* const narrowName = "Name";
// These live at namespace scope so that the captureless lambdas in Cases can name them and their
// addresses stay the same between building the expected words and making the call.
char16_t wideBuffer[4];
char narrowBuffer[4];
unsigned char data[4];
// Separate variables rather than one shared counter: if a forwarder swapped two of its pointer
// arguments, the recorded addresses would come out in the wrong order.
uint32_t first;
uint32_t second;
uint32_t third;
SettingKey opened;

std::vector<ForwarderCase> Cases() {
    namespace P = PersistenceProvider;
    // Each row gives a name, the slot, the call, the expected words and the result for an empty
    // slot. Plain numbers differ between neighbouring rows where they can, so EnumKeyA passes
    // index 2 and EnumKey passes 3, and a call that lands in the wrong form shows up in its words
    // too.
    return {
        {"OpenKeyA",
         0,
         [] { return P::OpenKeyA(key, narrowName, 1, &opened); },
         {Word(key), Word(narrowName), 1, Word(&opened)},
         kMissing},
        {"OpenKey",
         1,
         [] { return P::OpenKey(key, wideName, 0, &opened); },
         {Word(key), Word(wideName), 0, Word(&opened)},
         kMissing},
        {"DeleteKeyA",
         4,
         [] { return P::DeleteKeyA(key, narrowName); },
         {Word(key), Word(narrowName)},
         kMissing},
        {"DeleteKey",
         5,
         [] { return P::DeleteKey(key, wideName); },
         {Word(key), Word(wideName)},
         kMissing},
        {"CloseKey", 6, [] { return P::CloseKey(key); }, {Word(key)}, kMissing},
        {"QueryValueA",
         7,
         [] { return P::QueryValueA(key, narrowName, data, &first, &second); },
         {Word(key), Word(narrowName), Word(data), Word(&first), Word(&second)},
         kMissing},
        {"QueryValue",
         8,
         [] { return P::QueryValue(key, wideName, data, &first, &second); },
         {Word(key), Word(wideName), Word(data), Word(&first), Word(&second)},
         kMissing},
        {"SetValueA",
         9,
         [] { return P::SetValueA(key, narrowName, data, 4, 3); },
         {Word(key), Word(narrowName), Word(data), 4, 3},
         kMissing},
        {"SetValue",
         10,
         [] { return P::SetValue(key, wideName, data, 4, 7); },
         {Word(key), Word(wideName), Word(data), 4, 7},
         kMissing},
        {"DeleteValueA",
         11,
         [] { return P::DeleteValueA(key, narrowName); },
         {Word(key), Word(narrowName)},
         kMissing},
        {"DeleteValue",
         12,
         [] { return P::DeleteValue(key, wideName); },
         {Word(key), Word(wideName)},
         kMissing},
        {"QueryKeyInfo",
         13,
         [] { return P::QueryKeyInfo(key, &first, &second); },
         {Word(key), Word(&first), Word(&second)},
         kMissing},
        {"EnumKeyA",
         14,
         [] { return P::EnumKeyA(key, 2, narrowBuffer, &first); },
         {Word(key), 2, Word(narrowBuffer), Word(&first)},
         kMissing},
        {"EnumKey",
         15,
         [] { return P::EnumKey(key, 3, wideBuffer, &first); },
         {Word(key), 3, Word(wideBuffer), Word(&first)},
         kMissing},
        {"EnumValueA",
         16,
         [] { return P::EnumValueA(key, 4, narrowBuffer, &first, &second, data, &third); },
         {Word(key), 4, Word(narrowBuffer), Word(&first), Word(&second), Word(data), Word(&third)},
         kMissing},
        {"EnumValue",
         17,
         [] { return P::EnumValue(key, 5, wideBuffer, &first, &second, data, &third); },
         {Word(key), 5, Word(wideBuffer), Word(&first), Word(&second), Word(data), Word(&third)},
         kMissing},
    };
}

TEST(PersistenceProvider, EveryForwarderCallsItsEntryWithItsArgumentsInOrder) {
    // The record is a temporary and is gone by the time the cases make their calls.
    PersistenceProvider::Bind(
        OfferedInterfaceRecord(u"PersistenceProviderInterface", RecordingTable()).Data());
    test::ExpectEntriesReached(Cases());
}

// A missing entry's status is a failure that asks for no retry with a larger buffer.
TEST(PersistenceProvider, MissingEntriesReportAFailureThatAsksForNoRetry) {
    // Checked at compile time: were the status equal to kSettingMoreData, a caller that grows its
    // buffer on that answer would take a missing entry for a reason to ask again.
    static_assert(kMissing != kSettingSuccess && kMissing != kSettingMoreData);
    // The same number of slots as the recording table, but all zero, so the table itself is
    // present and the entries are what is missing.
    PersistenceProvider::Bind(
        OfferedInterfaceRecord(u"PersistenceProviderInterface", std::vector<uintptr_t>(19)).Data());
    test::ExpectFixedResults(Cases());
}

}  // namespace
}  // namespace qnd
