#include <gtest/gtest.h>

#include <set>
#include <string>

#include "outside/host/FakeHost.h"
#include "outside/host/LoadedComponent.h"
#include "tests/scanner/EngineHostTest.h"
#include "tests/scanner/HostRecordBytes.h"
#include "tests/support/ExportedSymbols.h"

namespace qnd::test {
namespace {

constexpr char16_t kEngineId[] = u"{3883a44f-8b0c-494e-98c1-fde6902556c6}";

TEST(EngineExports, IdentifierAndLoadFlagNeedNoInitialise) {
    const LoadedComponent component(kEngineLibrary);
    EXPECT_EQ(std::u16string(component.GetUuid()), kEngineId);
    EXPECT_EQ(component.UserControlLoad(), 1u);
}

TEST(EngineExports, LibraryExportsExactlyItsThreeEntryPoints) {
    EXPECT_EQ(ExportedSymbols(kEngineLibrary),
              (std::set<std::string>{"GetUUID", "Initialise", "UserControlLoad"}));
}

TEST(EngineRegistration, InitialiseReturnsTheRegisterStatusUnchanged) {
    FakeHost host;
    host.SetRegisterStatus(1234);
    EXPECT_EQ(host.Load(kEngineLibrary), 1234u);
    EXPECT_EQ(host.Log().Count("RegisterComponent"), 1u);
}

TEST(EngineRegistration, TableWithoutRegisterEntryGivesItsFixedResult) {
    FakeHost host;
    host.Table().registerComponent = nullptr;
    EXPECT_EQ(host.Load(kEngineLibrary), 80002u);
    EXPECT_EQ(host.Descriptor(), nullptr);
}

TEST_F(EngineHostTest, DescriptorHasItsFieldsAtTheirOffsets) {
    const void* d = host.Descriptor();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(At<uint32_t>(d, 0x000), 0x419 + 6 * P);
    EXPECT_EQ(TextAt(d, 0x004), kEngineId);
    EXPECT_EQ(TextAt(d, 0x204), u"Quendal AV engine for Halvorn");
    EXPECT_EQ(At<uint32_t>(d, 0x404), 1u);
    EXPECT_EQ(At<uint8_t>(d, 0x408), 0u);
    EXPECT_EQ(At<uint32_t>(d, 0x409), 0u);
    EXPECT_EQ(At<const void*>(d, 0x40D), d);
    for (size_t callback = 1; callback <= 2; ++callback) {
        EXPECT_NE(At<uintptr_t>(d, 0x40D + callback * P), 0u);
    }
    EXPECT_EQ(At<uint32_t>(d, 0x40D + 3 * P), 0u);
    for (size_t callback = 0; callback < 3; ++callback) {
        EXPECT_NE(At<uintptr_t>(d, 0x411 + (3 + callback) * P), 0u);
    }
    EXPECT_EQ(At<uint32_t>(d, 0x411 + 6 * P), 0u);
    EXPECT_EQ(At<uint32_t>(d, 0x415 + 6 * P), 0u);
}

TEST_F(EngineHostTest, CallbacksReturnZeroAndStartRunsWithoutInterfaces) {
    EXPECT_EQ(host.Start(), 0u);
    EXPECT_EQ(host.Notify(42, nullptr), 0u);
    EXPECT_EQ(host.Notify(3, nullptr), 0u);
    EXPECT_EQ(host.Notify(5, nullptr), 0u);
    EXPECT_EQ(host.Stop(), 0u);
}

TEST_F(EngineHostTest, StopClearsTheHostTable) {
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
