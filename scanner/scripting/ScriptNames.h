// A script class, member, event or parameter named with texts from this component's string
// resources.
#pragma once

#include <cstdint>

#include "framework/host/LocalizedName.h"
#include "framework/util/ModuleInfo.h"

namespace qnd {

inline LocalizedName ScriptName(const char16_t* name, uint32_t display, uint32_t description) {
    return {name, display, description, const_cast<void*>(GetThisModule())};
}

}  // namespace qnd
