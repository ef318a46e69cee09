/*
 * Holds the module's one copy of the host's entry points as atomic integers and sends calls
 * through it. Keep fills the copy and Clear zeroes it; a forwarder loads its entry, casts it to
 * the entry's type, and calls it or falls back to a fixed result.
 */
#include "framework/host/HostCore.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace qnd::HostCore {
namespace {

// Constant initialization makes the zeroed table usable before any constructor runs, so a
// forwarder called before Keep finds its entry missing.
constinit std::array<std::atomic<uintptr_t>, kHostFunctionCount> entries{};
constinit std::atomic<HostContext> hostContext{0};

template <class Entry>
Entry TypedEntry(int index) {
    return reinterpret_cast<Entry>(EntryAt(index));
}

template <class Entry, class... Args>
uint32_t ForwardValue(int index, uint32_t fixed, Args... args) {
    // One load serves both the test and the call, so a Clear in between cannot turn the tested
    // pointer into null.
    const Entry entry = TypedEntry<Entry>(index);
    return entry == nullptr ? fixed : entry(args...);
}

}  // namespace

void Keep(const HostFunctionTable* table, HostContext context) {
    std::array<uintptr_t, kHostFunctionCount> copy{};
    if (table != nullptr) {
        std::memcpy(copy.data(), table, sizeof(HostFunctionTable));
    }
    // The atomics are stored one by one from a plain copy. Each store is atomic but the table as a
    // whole is not, so a call running meanwhile may meet old and new entries side by side.
    for (int index = 0; index < kHostFunctionCount; ++index) {
        entries[index].store(copy[index]);
    }
    hostContext.store(context);
}

void Clear() {
    for (auto& entry : entries) {
        entry.store(0);
    }
}

HostContext Context() {
    return hostContext.load();
}

uintptr_t EntryAt(int index) {
    return entries[index].load();
}

void* Reallocate(void* memory, uint32_t bytes) {
    if (const auto entry = TypedEntry<HostReallocateEntry>(1)) {
        return entry(memory, bytes);
    }
    return bytes == 0 ? nullptr : std::realloc(memory, bytes);
}

// Registering and publishing report a missing entry as kEntryMissing, while the numbered
// forwarders below give 0.
uint32_t RegisterComponent(HostContext context, ComponentDescriptor* descriptor) {
    return ForwardValue<HostRegisterComponentEntry>(2, kEntryMissing, context, descriptor);
}

uint32_t PublishInterface(const HostRequestRecord* request, const InterfaceDescriptorHead* record,
                          uint32_t reserved) {
    return ForwardValue<HostPublishInterfaceEntry>(6, kEntryMissing, request, record, reserved);
}

uint32_t Entry3(uint32_t value) {
    return ForwardValue<HostOneValueEntry>(3, 0, value);
}
uint32_t Entry5(uint32_t value) {
    return ForwardValue<HostOneValueEntry>(5, 0, value);
}
uint32_t Entry7(uint32_t first, uint32_t second) {
    return ForwardValue<HostTwoValueEntry>(7, 0, first, second);
}
uint32_t Entry8(uint32_t value) {
    return ForwardValue<HostOneValueEntry>(8, 0, value);
}
uint32_t Entry9(uint32_t first, uint32_t second) {
    return ForwardValue<HostTwoValueEntry>(9, 0, first, second);
}

}  // namespace qnd::HostCore
