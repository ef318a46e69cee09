/*
 * These tests call the console's wrapper functions and check what reaches the host's interface
 * tables. Interfaces() lists, for each interface, a table of recording entries and the wrapper
 * calls expected to land in them. A test offers such a table through BindOfferedConsoleInterface,
 * calls the wrappers, then reads the recorded words and results. Bindings and RecordedCalls()
 * outlive a single test, so a test binds what it needs and clears the record before counting
 * calls. Further tests cover records of unusual size, a withdrawn interface and the help address.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/ConsoleInterfaceDispatch.h"
#include "console/ConsoleStateModel.h"
#include "console/DataUI.h"
#include "console/GUI.h"
#include "console/Help.h"
#include "console/HelpTopics.h"
#include "console/LoggingUI.h"
#include "console/PermissionsGUI.h"
#include "console/RemoteFile.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "tests/support/RecordingEntries.h"

namespace qnd::test {
namespace {

constexpr size_t P = sizeof(void*);
// Bytes in front of the first entry of an offered record. Entry n starts at kHeadBytes + n * P, so
// with 8-byte pointers entry 10 starts at 1108.
constexpr size_t kHeadBytes = 1028;

// The three texts are separate arrays because the tests compare addresses as well as contents. Two
// swapped text arguments therefore show up as different words.
const char16_t kText[] = u"text";
const char16_t kOther[] = u"other";
const char16_t kThird[] = u"third";
ConsoleItemRecord item{};
uint32_t error1 = 0;
uint32_t error2 = 0;
uint32_t sizeValue = 500;
char16_t buffer[8]{};
const int pageDescription = 0;
// An arbitrary pointer value that stands for no real object. It is there to be compared as a word
// when AddItem passes it on.
void* const parentItem = reinterpret_cast<void*>(0x1234);

// One interface as a host would offer it, with the wrapper calls that should arrive in its table.
// The entry index in each forwarder must match an index filled in entries, or the call finds an
// empty slot.
struct InterfaceCase {
    const char16_t* name;
    std::vector<uintptr_t> entries;
    // Each case gives a label, the index of the entry it should reach, the call, the words
    // expected there in order, and the result while nothing is bound. That last value is 0 except
    // for GetSize, which gives 0xFFFFFFFF.
    std::vector<ForwarderCase> forwarders;
};

// Builds a table of count slots that are zero unless set names them. Entries(2, {{1, e}}) gives
// {0, e}, for example. Each index must be below count, since the vector's subscript does not check
// it.
std::vector<uintptr_t> Entries(size_t count, std::vector<std::pair<size_t, uintptr_t>> set) {
    std::vector<uintptr_t> entries(count);
    for (const auto& [index, entry] : set) {
        entries[index] = entry;
    }
    return entries;
}

// Builds the table anew on each call, so a test may change its copy. Where a wrapper takes fewer
// arguments than its entry, the expected words show what it fills in: Open passes 0 after its four
// numbers, GetSize passes 0 after the handle, and the logging AttachPage passes 0 between the text
// and the page. ShowTopic and ShowHelpTopic both end in entry 2.
std::vector<InterfaceCase> Interfaces() {
    using S = const char16_t*;
    // The [=] cases take this by value, because they run after this function has returned.
    const uintptr_t handle = 77;
    return {
        {u"GUIInterface",
         Entries(40, {{10, EntryWord<10, uint8_t, S, ConsoleItemRecord*>()},
                      {6, EntryWord<6, uint8_t, void*, S, ConsoleItemRecord*>()},
                      {8, EntryWord<8, uint8_t, S>()},
                      {26, EntryWord<26, uint32_t, S, S, S, S, S, uint32_t, uint32_t>()}}),
         {
             {"FindItem",
              10,
              [] { return GUI::FindItem(kText, &item); },
              {Word(kText), Word(&item)},
              0},
             {"AddItem",
              6,
              [] { return GUI::AddItem(parentItem, kText, &item); },
              {Word(parentItem), Word(kText), Word(&item)},
              0},
             {"RemoveItem", 8, [] { return GUI::RemoveItem(kText); }, {Word(kText)}, 0},
         }},
        {u"RemoteFileInterface",
         Entries(19, {{13, EntryWord<13, uintptr_t, S, uint32_t, uint32_t, uint32_t, uint32_t,
                                     uintptr_t, uint32_t*, uint32_t*>()},
                      {14, EntryWord<14, uint32_t, uintptr_t, uint32_t*, uint32_t*>()},
                      {15, EntryWord<15, uint32_t, uintptr_t, uint32_t*, uint32_t*, uint32_t*>()},
                      {17, EntryWord<17, uint32_t, uintptr_t, void*, uint32_t, uint32_t*, uint32_t*,
                                     uint32_t*>()}}),
         {
             {"Open",
              13,
              [] { return RemoteFile::Open(kText, 1, 2, 3, 4, &error1, &error2); },
              {Word(kText), 1, 2, 3, 4, 0, Word(&error1), Word(&error2)},
              0},
             {"Close",
              14,
              [=] { return RemoteFile::Close(handle, &error1, &error2); },
              {handle, Word(&error1), Word(&error2)},
              0},
             {"GetSize",
              15,
              [=] { return RemoteFile::GetSize(handle, &error1, &error2); },
              {handle, 0, Word(&error1), Word(&error2)},
              0xFFFFFFFF},
             {"Read",
              17,
              [=] { return RemoteFile::Read(handle, buffer, 8, &sizeValue, &error1, &error2); },
              {handle, Word(buffer), 8, Word(&sizeValue), Word(&error1), Word(&error2)},
              0},
         }},
        {u"DataUIInterface",
         Entries(2, {{1, EntryWord<1, uint32_t, S, char16_t*, uint32_t*>()}}),
         {
             {"ChooseList",
              1,
              [] { return DataUI::ChooseList(kText, buffer, &sizeValue); },
              {Word(kText), Word(buffer), Word(&sizeValue)},
              0},
         }},
        {u"HelpInterface",
         Entries(9, {{2, EntryWord<2, uint32_t, S, S>()}}),
         {
             {"ShowTopic",
              2,
              [] { return Help::ShowTopic(kText, kOther); },
              {Word(kText), Word(kOther)},
              0},
             {"ShowHelpTopic",
              2,
              [] { return ShowHelpTopic(kText, kOther); },
              {Word(kText), Word(kOther)},
              0},
         }},
        {u"PermissionsGUIInterface",
         Entries(2, {{1, EntryWord<1, uint8_t, const void*, S>()}}),
         {
             {"AttachPage",
              1,
              [] { return PermissionsGUI::AttachPage(&pageDescription, kText); },
              {Word(&pageDescription), Word(kText)},
              0},
         }},
        {u"Logging UI Interface",
         Entries(26, {{2, EntryWord<2, uint32_t, S, uint32_t, const void*>()}}),
         {
             {"AttachPage",
              2,
              [] { return LoggingUI::AttachPage(kText, &pageDescription); },
              {Word(kText), 0, Word(&pageDescription)},
              0},
         }},
    };
}

// Needs a process in which no earlier test has bound these interfaces, since a binding stays until
// it is replaced or withdrawn.
TEST(ConsoleInterfaces, WrappersGiveTheirFixedResultsWhileNothingIsBound) {
    for (const InterfaceCase& offered : Interfaces()) {
        ExpectFixedResults(offered.forwarders);
    }
}

TEST(ConsoleInterfaces, EveryWrapperReachesItsEntryWithItsArgumentsInOrder) {
    for (const InterfaceCase& offered : Interfaces()) {
        // The record is a temporary that is gone after this statement, so the wrappers below run
        // when its memory no longer exists.
        BindOfferedConsoleInterface(OfferedInterfaceRecord(offered.name, offered.entries).Data());
        ExpectEntriesReached(offered.forwarders);
    }
}

// The lower-case name also shows that an interface is found whatever the case of its name. Entry
// 26 takes seven words although the caller gives four: two empty texts go in front and a 0 goes at
// the end.
TEST(ConsoleInterfaces, MessageBoxPassesTwoEmptyTextsFirst) {
    const auto entries = Interfaces().front().entries;
    BindOfferedConsoleInterface(OfferedInterfaceRecord(u"guiinterface", entries).Data());
    // Drops calls recorded by earlier tests, which would otherwise spoil the count and the index
    // below.
    RecordedCalls().clear();
    // The recording entry at index n returns 100 + n here, so 126 shows that entry 26 was reached.
    EXPECT_EQ(GUI::MessageBox(kText, kOther, kThird, 0x24), 126u);
    ASSERT_EQ(RecordedCalls().size(), 1u);
    const std::vector<uintptr_t>& words = RecordedCalls()[0].words;
    ASSERT_EQ(words.size(), 7u);
    // The empty texts are compared by content, as the wrapper chooses their addresses itself. They
    // must be real empty strings, because a null pointer could not be turned into a
    // std::u16string.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(words[0])), u"");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(words[1])), u"");
    EXPECT_EQ((std::vector<uintptr_t>(words.begin() + 2, words.end())),
              (std::vector<uintptr_t>{Word(kText), Word(kOther), Word(kThird), 0x24, 0}));
}

TEST(ConsoleInterfaces, ShortTreeRecordLeavesTheLaterEntriesMissing) {
    OfferedInterfaceRecord record(u"GUIInterface", Interfaces().front().entries);
    // The size field decides which entries count, even though the record still holds all 40. With
    // 8-byte pointers it is 1028 + 18 * 8 = 1172, which takes in entry 10 but not entry 26.
    record.SetSizeField(static_cast<uint32_t>(kHeadBytes + 18 * P));  // entries 0 to 17
    BindOfferedConsoleInterface(record.Data());
    RecordedCalls().clear();
    EXPECT_EQ(GUI::FindItem(kText, &item), 110u);
    EXPECT_EQ(GUI::MessageBox(kText, kOther, kThird, 0), 0u);
    // FindItem accounts for the single call, so MessageBox returned its 0 without going through
    // the entry that lies beyond the stated size.
    EXPECT_EQ(RecordedCalls().size(), 1u);
}

TEST(ConsoleInterfaces, OversizedTreeRecordStillBindsEveryEntry) {
    std::vector<uintptr_t> entries = Interfaces().front().entries;
    // Adds 80 zero entries behind the 40 known ones. With 8-byte pointers the known ones need 1028
    // + 40 * 8 = 1348 bytes, so a size of 2000 must be accepted as larger than expected and not
    // refused.
    entries.resize(120);
    OfferedInterfaceRecord record(u"GUIInterface", entries);
    record.SetSizeField(2000);
    BindOfferedConsoleInterface(record.Data());
    EXPECT_EQ(GUI::MessageBox(kText, kOther, kThird, 0), 126u);
}

TEST(ConsoleInterfaces, WithdrawnTreeInterfaceGivesFixedResultsAgain) {
    BindOfferedConsoleInterface(
        OfferedInterfaceRecord(u"GUIInterface", Interfaces()[0].entries).Data());
    // Proves that the interface was bound. Without this the 0 after the withdrawal could just mean
    // that binding had failed.
    ASSERT_EQ(GUI::RemoveItem(kText), 108u);
    GUI::Bind(nullptr);
    EXPECT_EQ(GUI::RemoveItem(kText), 0u);
}

// Both entries are zero, so it is the offer itself that sets the flag and not a usable entry. The
// first check needs a process in which this interface has not been offered before, because
// Instance() is shared.
TEST(ConsoleInterfaces, OfferingTheDataListChooserTellsTheModel) {
    EXPECT_FALSE(ConsoleStateModel::Instance().Snapshot().DataListAvailable);
    BindOfferedConsoleInterface(OfferedInterfaceRecord(u"DATAUIINTERFACE", {0, 0}).Data());
    EXPECT_TRUE(ConsoleStateModel::Instance().Snapshot().DataListAvailable);
}

TEST(ConsoleHelp, UrlNamesTheHelpSetAndTheTopic) {
    EXPECT_EQ(FormatHelpUrl(u"PELLMARK_QND", u"settings.htm"), u"help://PELLMARK_QND/settings.htm");
}

}  // namespace
}  // namespace qnd::test
