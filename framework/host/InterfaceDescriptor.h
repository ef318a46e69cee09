// The head every interface record begins with: the host offers interfaces this way and a
// component publishes its own; the entry points follow the head in the interface's fixed order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/host/HostText.h"
#include "framework/host/RecordLayout.h"

namespace qnd {

#pragma pack(push, 1)
struct InterfaceDescriptorHead {
    uint32_t size;  // of the whole record, head included
    char16_t identifier[kHostTextUnits];
    char16_t name[kHostTextUnits];
};

// What the host hands the communications-request callback; only the identifier is read.
struct HostRequestRecord {
    uint32_t reserved;
    char16_t identifier[kHostTextUnits];
};
#pragma pack(pop)

inline constexpr size_t kInterfaceHeadBytes = sizeof(InterfaceDescriptorHead);
static_assert(kInterfaceHeadBytes == 1028);
QND_PIN_OFFSET(InterfaceDescriptorHead, name, 0x204, 0x204);
QND_PIN_OFFSET(HostRequestRecord, identifier, 0x004, 0x004);

// The byte size of a record of an interface with this many entries, as a 32-bit host lays it out.
constexpr size_t InterfaceRecordBytes32(size_t entryCount) {
    return kInterfaceHeadBytes + 4 * entryCount;
}

// The size field of a record the host handed in; 0 for none.
inline uint32_t RecordSizeField(const void* record) {
    return record == nullptr ? 0 : LoadField<uint32_t>(record, 0);
}

// True when the record is large enough to hold the head, so its name can be read.
inline bool HasInterfaceHead(const void* record) {
    return RecordSizeField(record) >= kInterfaceHeadBytes;
}

// The interface name of a record that has a head, copied bounded.
std::u16string InterfaceNameOf(const void* record);

// The identifier a host request record carries, copied bounded.
std::u16string RequestIdentifierOf(const HostRequestRecord* request);

}  // namespace qnd
