// The POP3 filter the component registers with the host, and the continuation it asks the host
// to run on a connection's thread.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/FilterDescriptors.h"

namespace qnd {

// Registers the filter; the host's result. Called once by the start sequence.
int32_t RegisterPOP3Filter();

// The scan result's continuation: the context value is the ticket of the waiting entry.
void QND_HOSTCALL POP3ScanResultCallback(FilterConnection connection, void* ticket);

}  // namespace qnd
