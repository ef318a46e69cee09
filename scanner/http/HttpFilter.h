// The HTTP filter the component registers with the host, and the continuations it asks the
// host to run on a connection's thread.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/FilterDescriptors.h"

namespace qnd {

// Registers the filter; the host's result. Called once by the start sequence.
int32_t RegisterHTTPFilter();

// The continuations: the argument is the ticket of the waiting entry, the context unused.
void QND_HOSTCALL HTTPScanResultCallback(FilterConnection connection, uint32_t ticket, void*);
void QND_HOSTCALL HostDripfeedCallbackFunc(FilterConnection connection, uint32_t ticket, void*);

}  // namespace qnd
