// The module-wide copy of the host's function table and the host context, with one forwarder
// per entry. Entries 2 and 6 are always reached through their forwarders.
#pragma once

#include <cstdint>

#include "framework/host/HostFunctionTable.h"

namespace qnd::HostCore {

// What the register and publish forwarders return when their entry is empty.
inline constexpr uint32_t kEntryMissing = 80002;

// Copies the whole table (a null table keeps an empty one) and the host context.
void Keep(const HostFunctionTable* table, HostContext context);
// Clears the table copy; the host context stays.
void Clear();
HostContext Context();

// Entry 1: the C run-time reallocation when the entry is empty and the size is non-zero.
void* Reallocate(void* memory, uint32_t bytes);
uint32_t RegisterComponent(HostContext context, ComponentDescriptor* descriptor);
uint32_t PublishInterface(const HostRequestRecord* request, const InterfaceDescriptorHead* record,
                          uint32_t reserved);
uint32_t Entry3(uint32_t value);
uint32_t Entry5(uint32_t value);
uint32_t Entry7(uint32_t first, uint32_t second);
uint32_t Entry8(uint32_t value);
uint32_t Entry9(uint32_t first, uint32_t second);

// The raw entry, read once; null when empty.
uintptr_t EntryAt(int index);

// Entry 4 takes whatever its caller passes and passes it on unchanged.
template <class... Args>
uint32_t Entry4(Args... args) {
    using Entry = uint32_t(QND_HOSTCALL*)(Args...);
    const auto entry = reinterpret_cast<Entry>(EntryAt(4));
    return entry == nullptr ? 0 : entry(args...);
}

}  // namespace qnd::HostCore
