// Forwarder of the console's "DataUIInterface": the host's chooser of data lists.
#pragma once

#include <cstdint>

#include "framework/host/HostInterfaces.h"

namespace qnd::DataUI {

// Non-zero when a list was chosen; its name goes to the buffer. The size is the buffer's in
// UTF-16 units on the way in and may be raised to what the name needs. 0 while unbound.
uint32_t ChooseList(const char16_t* text, char16_t* name, uint32_t* size);

}  // namespace qnd::DataUI
