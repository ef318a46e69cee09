// Forwarder of the console's "Logging UI Interface": the host's logging page.
#pragma once

#include <cstdint>

#include "framework/host/HostInterfaces.h"

namespace qnd::LoggingUI {

// Adds the host's logging page for the object to a property sheet; 0 while unbound.
uint32_t AttachPage(const char16_t* objectName, const void* pageDescription);

}  // namespace qnd::LoggingUI
