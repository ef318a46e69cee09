// A script class, member, event, parameter or right named together with its texts in the
// component's string resources.
#pragma once

#include <cstdint>

#include "framework/host/RecordLayout.h"

namespace qnd {

#pragma pack(push, 1)
struct LocalizedName {
    const char16_t* name;
    uint32_t displayNameResource;
    uint32_t descriptionResource;
    void* resourceModule;
};
#pragma pack(pop)

QND_PIN_SIZE(LocalizedName, 16, 8 + 2 * kPointerBytes);
QND_PIN_OFFSET(LocalizedName, displayNameResource, 0x04, kPointerBytes);
QND_PIN_OFFSET(LocalizedName, resourceModule, 0x0C, 8 + kPointerBytes);

}  // namespace qnd
