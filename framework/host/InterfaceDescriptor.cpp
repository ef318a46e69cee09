/*
 * Reads text fields at their byte offsets in host records; neither function checks the record, so
 * HasInterfaceHead must hold before InterfaceNameOf is called.
 */
#include "framework/host/InterfaceDescriptor.h"

namespace qnd {

std::u16string InterfaceNameOf(const void* record) {
    return ReadHostText(static_cast<const unsigned char*>(record) +
                        offsetof(InterfaceDescriptorHead, name));
}

std::u16string RequestIdentifierOf(const HostRequestRecord* request) {
    return ReadHostText(reinterpret_cast<const unsigned char*>(request) +
                        offsetof(HostRequestRecord, identifier));
}

}  // namespace qnd
