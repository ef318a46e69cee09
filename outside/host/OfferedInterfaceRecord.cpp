/*
 * Builds an interface record as one block of bytes: the head with size, provider and name,
 * followed directly by the entry addresses. The For functions ask a fake to fill a table of its
 * own entry count, then build the record from it.
 */
#include "outside/host/OfferedInterfaceRecord.h"

#include <cstring>

#include "framework/host/HostText.h"
#include "framework/host/InterfaceDescriptor.h"
#include "outside/host/FakeInterface.h"

namespace qnd {

OfferedInterfaceRecord::OfferedInterfaceRecord(const std::u16string& name,
                                               const std::vector<uintptr_t>& entries,
                                               const std::u16string& provider)
    : bytes_(kInterfaceHeadBytes + entries.size() * sizeof(uintptr_t)) {
    WriteHostText(bytes_.data() + offsetof(InterfaceDescriptorHead, identifier), provider.c_str());
    WriteHostText(bytes_.data() + offsetof(InterfaceDescriptorHead, name), name.c_str());
    if (!entries.empty()) {
        // With no entries the vector's data pointer may be null, which memcpy must not get even
        // for zero bytes, hence the check around this.
        std::memcpy(bytes_.data() + kInterfaceHeadBytes, entries.data(),
                    entries.size() * sizeof(uintptr_t));
    }
    SetSizeField(static_cast<uint32_t>(bytes_.size()));
}

OfferedInterfaceRecord OfferedInterfaceRecord::For(FakeInterface& fake) {
    return For(fake, fake.Name());
}

OfferedInterfaceRecord OfferedInterfaceRecord::For(FakeInterface& fake,
                                                   const std::u16string& name) {
    // The table starts as zeros, so each slot the fake does not fill is offered as missing.
    std::vector<uintptr_t> entries(fake.EntryCount());
    fake.FillEntries(entries);
    return OfferedInterfaceRecord(name, entries);
}

void OfferedInterfaceRecord::SetSizeField(uint32_t size) {
    // The size is the first field of the head. Only the claim changes; the buffer keeps its
    // length.
    std::memcpy(bytes_.data(), &size, sizeof size);
}

uint32_t OfferedInterfaceRecord::SizeField() const {
    return RecordSizeField(bytes_.data());
}

}  // namespace qnd
