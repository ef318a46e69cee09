// The SMTP-queue scanner the component registers with the host.
#pragma once

#include <cstdint>

namespace qnd {

// Registers the scanner; the host's result. Called once by the start sequence.
int32_t RegisterSMTPQueueScanner();

}  // namespace qnd
