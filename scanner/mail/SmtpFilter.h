// The SMTP filter the component registers with the host, and the continuation that completes a
// message's scan on the connection's thread.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/FilterDescriptors.h"

namespace qnd {

// Registers the filter; the host's result. Called once by the start sequence.
int32_t RegisterSMTPFilter();

// The argument carries the ticket of the waiting entry.
void QND_HOSTCALL SMTPScanResultCallback(FilterConnection connection, void* argument);

}  // namespace qnd
