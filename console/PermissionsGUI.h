// Forwarder of the console's "PermissionsGUIInterface": the host's permissions page.
#pragma once

#include <cstdint>

#include "framework/host/HostInterfaces.h"

namespace qnd::PermissionsGUI {

// Adds the host's permissions page for the object to a property sheet; false while unbound.
uint8_t AttachPage(const void* pageDescription, const char16_t* objectName);

}  // namespace qnd::PermissionsGUI
