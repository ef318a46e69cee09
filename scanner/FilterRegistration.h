// How the component's filters and its queue scanner register with the host: all at one priority,
// the product as the registrant, the engine component as the descriptor's owner.
#pragma once

#include <cstdint>

#include "framework/host/HostText.h"
#include "protocol/ComponentIdentity.h"

namespace qnd {

inline constexpr int32_t kFilterPriority = 200;

// A descriptor with its head filled in; the caller sets the callbacks.
template <typename Descriptor>
Descriptor NewFilterDescriptor() {
    Descriptor descriptor{};
    descriptor.head.size = sizeof(Descriptor);
    WriteHostText(descriptor.head.identifier, kEngineComponentId);
    WriteHostText(descriptor.head.name, kEngineDisplayName);
    return descriptor;
}

// The host keeps the descriptor's address, so it must live as long as the module.
template <typename Descriptor>
int32_t RegisterWithHost(int32_t (*hostRegister)(int32_t, const char16_t*, const char16_t*,
                                                 Descriptor*),
                         const char16_t* description, Descriptor& descriptor) {
    return hostRegister(kFilterPriority, kProductName, description, &descriptor);
}

}  // namespace qnd
