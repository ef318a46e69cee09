/*
 * Loads the component's library and checks what it exports, how it registers with the host and
 * what a stop leaves behind. The plain TEST cases open the library or build a host themselves,
 * because they need no initialise or must change the host's table before the load. The TEST_F
 * cases begin after the fixture's SetUp has loaded the library with result 0. No case calls
 * OfferRequired, so the callbacks run without the required interfaces offered.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "outside/host/FakeHost.h"
#include "outside/host/LoadedComponent.h"
#include "tests/scanner/EngineHostTest.h"
#include "tests/support/ExportedSymbols.h"
#include "tests/support/HostRecordBytes.h"

namespace qnd::test {
namespace {

// The exported GetUUID and the descriptor handed over at registration must both give this
// identifier.
constexpr char16_t kEngineId[] = u"{3883a44f-8b0c-494e-98c1-fde6902556c6}";
// The suite loads the flavour whose fault points it arms; the shipped library has none.
const std::string kShippedEngineLibrary = QND_SHIPPED_ENGINE_LIBRARY;

TEST(EngineExports, IdentifierAndLoadFlagNeedNoInitialise) {
    const LoadedComponent component(kEngineLibrary);
    EXPECT_EQ(std::u16string(component.GetUuid()), kEngineId);
    EXPECT_EQ(component.UserControlLoad(), 1u);
}

TEST(EngineExports, LibraryExportsExactlyItsThreeEntryPoints) {
    for (const std::string& library : {kShippedEngineLibrary, kEngineLibrary}) {
        EXPECT_EQ(ExportedSymbols(library),
                  (std::set<std::string>{"GetUUID", "Initialise", "UserControlLoad"}))
            << library;
    }
}

TEST(EngineExports, OnlyTheTestFlavourReadsTheFaultPointSwitch) {
    const auto mentionsSwitch = [](const std::string& library) {
        std::ifstream file(library, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        // An unreadable file gives no bytes, and the shipped library would then pass the search
        // below without having been looked at.
        EXPECT_FALSE(bytes.empty()) << library;
        return bytes.find("QND_FAULT_POINT") != std::string::npos;
    };
    EXPECT_FALSE(mentionsSwitch(kShippedEngineLibrary));
    EXPECT_TRUE(mentionsSwitch(kEngineLibrary));
}

TEST(EngineRegistration, InitialiseReturnsTheRegisterStatusUnchanged) {
    FakeHost host;
    // A value other than 0 and the fixed 80002 shows that the host's own answer comes back.
    host.SetRegisterStatus(1234);
    EXPECT_EQ(host.Load(kEngineLibrary), 1234u);
    EXPECT_EQ(host.Log().Count("RegisterComponent"), 1u);
}

TEST(EngineRegistration, TableWithoutRegisterEntryGivesItsFixedResult) {
    FakeHost host;
    // Cleared before Load, since registration happens during it.
    host.Table().registerComponent = nullptr;
    EXPECT_EQ(host.Load(kEngineLibrary), 80002u);
    EXPECT_EQ(host.Descriptor(), nullptr);
}

TEST_F(EngineHostTest, DescriptorHasItsFieldsAtTheirOffsets) {
    ExpectDescriptorLayout(host.Descriptor(), kEngineId, u"Quendal AV engine for Halvorn", 0);
}

TEST_F(EngineHostTest, CallbacksReturnZeroAndStartRunsWithoutInterfaces) {
    EXPECT_EQ(host.Start(), 0u);
    EXPECT_EQ(host.Notify(42, nullptr), 0u);
    EXPECT_EQ(host.Notify(3, nullptr), 0u);
    EXPECT_EQ(host.Notify(5, nullptr), 0u);
    EXPECT_EQ(host.Stop(), 0u);
}

TEST_F(EngineHostTest, StopClearsTheHostTable) {
    // This first request publishes one interface and sets the count that must still be 1 after the
    // stop.
    ASSERT_EQ(host.RequestCommunications(u"{peer}"), 0u);
    ASSERT_EQ(host.Published().size(), 1u);
    EXPECT_EQ(host.Stop(), 0u);
    // Entry 6 is empty now; its forwarder answers and nothing reaches the host.
    EXPECT_EQ(host.RequestCommunications(u"{peer}"), 0u);
    EXPECT_EQ(host.Published().size(), 1u);
    EXPECT_EQ(host.Log().Count("PublishInterface"), 1u);
}

}  // namespace
}  // namespace qnd::test
