/*
 * Checks the table that assigns an action to each scan result: its built-in entries, the rules for
 * adding more, and its stream form. A new table already holds six entries, so tests that need
 * exact contents start from a cleared one. Insert, AddDefaults and Read all leave the first entry
 * for a key in place, while Read first discards what the table held before.
 */
#include <gtest/gtest.h>

#include "protocol/ResultActionTable.h"
#include "tests/protocol/RecordFormTesting.h"

namespace qnd {
namespace {

ResultActionEntry Entry(int32_t code, ScanAction action, bool notify, std::u16string plan = {}) {
    return {.ResultCode = code, .PlanName = plan, .Action = action, .SendNotification = notify};
}

// Clearing is needed because the constructor fills in the defaults.
ResultActionTable EmptyTable() {
    ResultActionTable table;
    table.Entries.clear();
    return table;
}

TEST(ResultActionTable, NewTableBlocksTheSixDefaultResults) {
    const ResultActionTable table;
    // All six results block; only 1, 3 and 8 also send a notification.
    const std::map<uint32_t, ResultActionEntry> expected = {
        {1, Entry(1, ScanAction::Block, true)},  {3, Entry(3, ScanAction::Block, true)},
        {5, Entry(5, ScanAction::Block, false)}, {6, Entry(6, ScanAction::Block, false)},
        {8, Entry(8, ScanAction::Block, true)},  {10, Entry(10, ScanAction::Block, false)},
    };
    EXPECT_EQ(table.Entries, expected);
}

TEST(ResultActionTable, AddDefaultsKeepsEntriesAndDropsResultsWithoutOne) {
    ResultActionTable table = EmptyTable();
    // Differs from the default for result 1 in action, notification and plan, so any overwriting
    // by AddDefaults would show.
    table.Insert(Entry(1, ScanAction::Allow, false, u"plan"));
    // 0, 2, 4, 7 and 9 are results with no default entry and will be dropped. 11 lies beyond the
    // last default, 10, and stays.
    for (const int32_t code : {0, 2, 4, 7, 9, 11}) {
        table.Insert(Entry(code, ScanAction::Allow, false));
    }
    table.AddDefaults();

    // Starts from the six defaults, then swaps in the kept entry for 1 and adds 11. Assigning
    // through the index is necessary for 1, because Insert would leave the default there.
    ResultActionTable expected;
    expected.Entries[1] = Entry(1, ScanAction::Allow, false, u"plan");
    expected.Insert(Entry(11, ScanAction::Allow, false));
    EXPECT_EQ(table, expected);
}

TEST(ResultActionTable, InsertKeepsTheEntryThatWasThere) {
    ResultActionTable table;
    // Insert files an entry under its own result code, which for 1 is already taken by a default.
    table.Insert(Entry(1, ScanAction::Allow, false));
    EXPECT_EQ(table.Entries.at(1), Entry(1, ScanAction::Block, true));
}

TEST(ResultActionTable, DefaultForm) {
    WireBytes form;
    form.UInt32(6);
    // Both the map key and the entry's result code are written, so the code appears twice.
    for (const auto& [code, notify] : {std::pair{1, 1}, {3, 1}, {5, 0}, {6, 0}, {8, 1}, {10, 0}}) {
        form.UInt32(code).UInt32(code).UInt32(0).Text(u"").Byte(notify);
    }
    ExpectStreamForm(ResultActionTable{}, form, EmptyTable());
}

TEST(ResultActionTable, ReadTakesTheTableAsSent) {
    // Result 7 has no default entry, yet it is read back alone: Read neither drops such results
    // nor adds the missing defaults, as AddDefaults would.
    ResultActionTable single = EmptyTable();
    single.Insert(Entry(7, ScanAction::Allow, true, u"Night shift"));
    ExpectStreamForm(
        single, WireBytes().UInt32(1).UInt32(7).UInt32(7).UInt32(1).Text(u"Night shift").Byte(1),
        ResultActionTable{});
    // An empty table stays empty after reading, even over one that held the six defaults.
    ExpectStreamForm(EmptyTable(), WireBytes().UInt32(0), ResultActionTable{});
}

TEST(ResultActionTable, KeyAndResultCodeTravelApart) {
    ResultActionTable table = EmptyTable();
    // Set through the index, since Insert would take the key from the result code and the two
    // could not differ. The action -3 is no named value and travels unchanged as 0xFFFFFFFD.
    table.Entries[4] = Entry(9, static_cast<ScanAction>(-3), false);
    ExpectStreamForm(table,
                     WireBytes().UInt32(1).UInt32(4).UInt32(9).UInt32(0xFFFFFFFD).Text(u"").Byte(0),
                     ResultActionTable{});
}

TEST(ResultActionTable, RepeatedKeyKeepsTheFirstEntry) {
    // Both entries have key 3 but differ in action, plan name and notification, so the result
    // tells clearly which one was kept.
    MessageStream stream = WireBytes()
                               .UInt32(2)
                               .UInt32(3)
                               .UInt32(3)
                               .UInt32(1)
                               .Text(u"first")
                               .Byte(0)
                               .UInt32(3)
                               .UInt32(3)
                               .UInt32(0)
                               .Text(u"second")
                               .Byte(1)
                               .Stream();
    ResultActionTable table;
    table.Read(stream);
    // The table began with six defaults, so a size of one also proves that they were discarded.
    ASSERT_EQ(table.Entries.size(), 1u);
    EXPECT_EQ(table.Entries.at(3), Entry(3, ScanAction::Allow, false, u"first"));
}

TEST(ResultActionTable, NegativeCountReadsAsEmpty) {
    // The count has only its sign bit set, making it the lowest 32-bit integer. The byte after it
    // belongs to whatever comes next in the stream.
    MessageStream stream = WireBytes().UInt32(0x80000000).Byte(1).Stream();
    ResultActionTable table;
    table.Read(stream);
    EXPECT_TRUE(table.Entries.empty());
    // No entry was read, so the next value in the stream is still there for the following reader.
    EXPECT_EQ(stream.ReadByte(), 1);
}

}  // namespace
}  // namespace qnd
