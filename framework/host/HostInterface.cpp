/*
 * Fills and empties the stored entry pointers of one host interface. Bind stores the entries
 * before it raises the bound flag, and Clear lowers the flag before it zeroes them.
 */
#include "framework/host/HostInterface.h"

#include <algorithm>

#include "framework/host/InterfaceDescriptor.h"
#include "framework/host/RecordLayout.h"

namespace qnd {

void HostInterface::Bind(const void* record) {
    if (record == nullptr) {
        Clear();
        return;
    }
    if (!HasInterfaceHead(record)) {
        return;
    }
    // Only whole entry pointers count; a record cut inside an entry leaves that entry missing.
    const size_t supplied = std::min<size_t>(
        entryCount_, (RecordSizeField(record) - kInterfaceHeadBytes) / kPointerBytes);
    // A 1084-byte record with four-byte pointers supplies (1084 - 1028) / 4 = 14 entries. Slots
    // past the supplied ones are zeroed, so nothing from an earlier Bind remains.
    for (size_t index = 0; index < entryCount_; ++index) {
        const uintptr_t entry =
            index < supplied
                ? LoadField<uintptr_t>(record, kInterfaceHeadBytes + index * kPointerBytes)
                : 0;
        entries_[index].store(entry);
    }
    if (keepsBoundFlag_) {
        bound_.store(1);
    }
}

void HostInterface::Clear() {
    bound_.store(0);
    for (auto& entry : entries_) {
        entry.store(0);
    }
}

}  // namespace qnd
