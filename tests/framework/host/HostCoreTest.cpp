/*
 * Checks that host calls go through the kept function table when it has entries and otherwise give
 * fixed results. The table and context are static state shared by the tests, so each test that
 * keeps a working table must clear it again. The host functions below return values computed from
 * their arguments, which shows that the arguments arrived.
 */
#include "framework/host/HostCore.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/host/ComponentDescriptor.h"

namespace qnd {
namespace {

int reallocations = 0;

void* QND_HOSTCALL HostReallocate(void* memory, uint32_t bytes) {
    ++reallocations;
    return std::realloc(memory, bytes);
}
uint32_t QND_HOSTCALL HostRegister(HostContext context, ComponentDescriptor*) {
    return static_cast<uint32_t>(context);
}
uint32_t QND_HOSTCALL HostPublish(const HostRequestRecord*, const InterfaceDescriptorHead*,
                                  uint32_t reserved) {
    return 600 + reserved;
}
uint32_t QND_HOSTCALL HostEntry4(int first, int second) {
    return static_cast<uint32_t>(first * 10 + second);
}

HostFunctionTable WorkingTable() {
    HostFunctionTable table{};
    table.reallocate = HostReallocate;
    table.registerComponent = HostRegister;
    table.publishInterface = HostPublish;
    table.entry4 = reinterpret_cast<HostUnusedEntry>(&HostEntry4);
    return table;
}

// Needs an empty table and a zero reallocations counter.
void ExpectFixedResults() {
    EXPECT_EQ(HostCore::RegisterComponent(1, nullptr), 80002u);
    EXPECT_EQ(HostCore::PublishInterface(nullptr, nullptr, 0), 80002u);
    EXPECT_EQ(HostCore::Entry3(1), 0u);
    EXPECT_EQ(HostCore::Entry4(1, 2), 0u);
    EXPECT_EQ(HostCore::Entry9(1, 2), 0u);
    EXPECT_EQ(HostCore::Reallocate(nullptr, 0), nullptr);
    void* const memory = HostCore::Reallocate(nullptr, 16);
    EXPECT_NE(memory, nullptr);
    // Freed with std::free, so the fallback memory must come from the C allocator.
    std::free(memory);
    EXPECT_EQ(reallocations, 0);
}

TEST(HostCore, EmptyTableGivesFixedResults) {
    ExpectFixedResults();
}

TEST(HostCore, KeptTableIsCalledAndClearingItRestoresFixedResults) {
    const HostFunctionTable table = WorkingTable();
    HostCore::Keep(&table, 42);
    EXPECT_EQ(HostCore::Context(), 42u);
    EXPECT_EQ(HostCore::RegisterComponent(5, nullptr), 5u);
    // The reserved argument 1 reaches HostPublish: 600 + 1 = 601.
    EXPECT_EQ(HostCore::PublishInterface(nullptr, nullptr, 1), 601u);
    EXPECT_EQ(HostCore::Entry4(3, 4), 34u);
    std::free(HostCore::Reallocate(nullptr, 8));
    EXPECT_EQ(reallocations, 1);

    // Reset first, because ExpectFixedResults checks that the host's allocator is not called.
    reallocations = 0;
    HostCore::Clear();
    ExpectFixedResults();
    // Clear drops the functions but leaves the context at 42.
    EXPECT_EQ(HostCore::Context(), 42u);
}

TEST(HostCore, NullTableKeepsAnEmptyOne) {
    HostCore::Keep(nullptr, 1);
    ExpectFixedResults();
}

}  // namespace
}  // namespace qnd
