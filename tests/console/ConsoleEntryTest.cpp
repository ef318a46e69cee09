/*
 * Loads the console library as a host would and checks what crosses the boundary: its exports, the
 * records it hands over, its answers to host callbacks and when it reports ready. Most cases run
 * on the fixture that loads the library in SetUp, then drive it through `host`, offering
 * interfaces first where the outcome depends on them. Results are read back from the fake host's
 * log and published records, or from a list that a fake help entry fills.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "outside/host/LoadedComponent.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "tests/console/ConsoleHostTest.h"
#include "tests/support/ExportedSymbols.h"

namespace qnd::test {
namespace {

TEST(ConsoleExports, IdentifierAndLoadFlagNeedNoInitialise) {
    const LoadedComponent component(kConsoleLibrary, "InitialiseGUI");
    EXPECT_EQ(std::u16string(component.GetUuid()), kConsoleId);
    EXPECT_EQ(component.UserControlLoad(), 1u);
}

TEST(ConsoleExports, LibraryExportsExactlyItsThreeEntryPoints) {
    EXPECT_EQ(ExportedSymbols(kConsoleLibrary),
              (std::set<std::string>{"GetUUID", "InitialiseGUI", "UserControlLoad"}));
}

TEST(ConsoleRegistration, InitialiseGUIReturnsTheRegisterStatusUnchanged) {
    FakeHost host;
    // An unusual non-zero value, so a status replaced by 0 or 1 on the way back would show.
    host.SetRegisterStatus(1234);
    EXPECT_EQ(host.Load(kConsoleLibrary, "InitialiseGUI"), 1234u);
    EXPECT_EQ(host.Log().Count("RegisterComponent"), 1u);  // with the host's own context
}

TEST_F(ConsoleHostTest, DescriptorHasItsFieldsAtTheirOffsets) {
    ExpectDescriptorLayout(host.Descriptor(), kConsoleId, u"Quendal AntiVirus for Halvorn GUI", 1);
}

TEST_F(ConsoleHostTest, CommunicationsRecordHasItsFieldsAtTheirOffsets) {
    host.SetPublishStatus(55);
    // A text field spans 0x200 bytes, which is 256 UTF-16 units, so of these 300 units 255 fit
    // ahead of a terminator. The second text therefore starts at 4 + 0x200 = 0x204.
    const std::u16string longId(300, u'x');
    EXPECT_EQ(host.RequestCommunications(longId), 55u);
    ASSERT_EQ(host.Published().size(), 1u);
    const std::vector<unsigned char>& record = host.Published()[0];
    // The record is packed: 0x404 is not a multiple of 8, yet the pointers follow at once. With
    // 8-byte pointers the size is 1028 + 40 + 8 = 1076.
    ASSERT_EQ(record.size(), 0x404 + 5 * P + 8);
    EXPECT_EQ(At<uint32_t>(record.data(), 0), record.size());
    EXPECT_EQ(TextAt(record.data(), 0x004), longId.substr(0, 255));
    EXPECT_EQ(TextAt(record.data(), 0x204), u"ComponentCommunicationsInterface");
    for (size_t slot = 0; slot < 5; ++slot) {
        EXPECT_NE(At<uintptr_t>(record.data(), 0x404 + slot * P), 0u) << slot;
    }
    EXPECT_EQ(At<uint32_t>(record.data(), 0x404 + 5 * P), 0u);
    EXPECT_EQ(At<uint32_t>(record.data(), 0x408 + 5 * P), 0u);
}

TEST_F(ConsoleHostTest, CallbacksAnswerWithoutInterfacesOrRecords) {
    EXPECT_EQ(host.Descriptor()->communicationsRequest(nullptr), 0u);
    EXPECT_EQ(host.Notify(3, nullptr), 0u);
    EXPECT_EQ(host.Notify(42, nullptr), 0u);
    EXPECT_EQ(host.Start(), 0u);
    EXPECT_EQ(host.Stop(), 0u);
}

TEST_F(ConsoleHostTest, StopClearsTheHostTable) {
    ASSERT_EQ(host.RequestCommunications(kEngineId), 0u);
    EXPECT_EQ(host.Stop(), 0u);
    // Entry 6 is empty now: its forwarder answers and nothing reaches the host.
    EXPECT_EQ(host.RequestCommunications(kEngineId), 80002u);
    EXPECT_EQ(host.Log().Count("PublishInterface"), 1u);
}

// `offered` pairs an interface name with its number of entries; `ready` is the answer expected
// once all of them have been offered.
struct ReadyCase {
    const char* label;
    std::vector<std::pair<std::u16string, size_t>> offered;
    uint32_t ready;
};

void PrintTo(const ReadyCase& c, std::ostream* out) {
    *out << c.label;
}

class ConsoleReadyTest : public ConsoleHostTest, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(ConsoleReadyTest, ReadyOnlyWithCommunicationsSchemaAndTheConsoleTree) {
    // Checked before the offers, so a later 1 must come from what the case offers.
    EXPECT_EQ(host.Ready(), 0u);
    for (const auto& [name, entries] : GetParam().offered) {
        host.OfferEmpty(name, entries);
    }
    EXPECT_EQ(host.Ready(), GetParam().ready);
}

const std::pair<std::u16string, size_t> kCommunications{u"HostCommunicationsInterface", 14};
const std::pair<std::u16string, size_t> kSchema{u"SchemaInterface", 77};
const std::pair<std::u16string, size_t> kTree{u"GUIInterface", 40};

// Leaving out one of the three needed interfaces gives 0. Names match in any letter case, but the
// space in "GUI Interface" makes it a different name. The labels become test names, so they must
// be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Combinations, ConsoleReadyTest,
    ::testing::Values(
        ReadyCase{"AllThree", {kCommunications, kSchema, kTree}, 1},
        ReadyCase{
            "AnyLetterCase",
            {{u"hostcommunicationsinterface", 14}, {u"SCHEMAINTERFACE", 77}, {u"guiInterface", 40}},
            1},
        ReadyCase{"WithoutTree", {kCommunications, kSchema}, 0},
        ReadyCase{"WithoutSchema", {kCommunications, kTree}, 0},
        ReadyCase{"WithoutCommunications", {kSchema, kTree}, 0},
        ReadyCase{"OptionalOnesDoNotCount",
                  {kCommunications,
                   kSchema,
                   {u"RemoteFileInterface", 19},
                   {u"DataUIInterface", 2},
                   {u"HelpInterface", 9}},
                  0},
        ReadyCase{"UnknownNameIgnored", {kCommunications, kSchema, {u"GUI Interface", 40}}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// Holds copies of the texts, so the later comparison does not depend on the pointers passed to the
// entry still being valid.
struct HelpRegistration {
    std::u16string path;
    std::u16string helpSet;
    uint32_t kind;
    uint32_t language;
    bool operator==(const HelpRegistration&) const = default;
};

// Kept at namespace scope because the help entry is a plain function address and cannot carry
// state of its own.
std::vector<HelpRegistration> helpRegistrations;

void RecordHelpFile(const char16_t* path, const char16_t* helpSet, uint32_t kind,
                    uint32_t language) {
    helpRegistrations.push_back({path, helpSet, kind, language});
}

TEST_F(ConsoleHostTest, StartAsksForTheEngineAndRegistersTheHelpFile) {
    host.Offer(communications);
    std::vector<uintptr_t> help(9);
    help[0] = FakeInterface::EntryOf(&RecordHelpFile);
    host.Offer(OfferedInterfaceRecord(u"HelpInterface", help));
    EXPECT_EQ(host.Start(), 0u);
    const auto connects = communications.Connects();
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].peerIdentifier, kEngineId);
    EXPECT_EQ(static_cast<const void*>(connects[0].caller), host.Descriptor());
    // The expected path is built from the library's own location, so a help file looked up in the
    // working directory would fail here.
    const std::u16string folder = std::filesystem::path(kConsoleLibrary).parent_path().u16string();
    EXPECT_EQ(helpRegistrations,
              (std::vector<HelpRegistration>{{folder + u"/qnd.chm", u"PELLMARK_QND", 700, 1033}}));
}

}  // namespace
}  // namespace qnd::test
