// Hands an interface the host offers to the table its name selects; each component lists the
// interfaces it knows.
#pragma once

#include <span>

#include "framework/host/HostInterface.h"

namespace qnd {

struct KnownInterface {
    HostInterface& (*table)();
    bool setsReadyFlag;
    // Runs after the binder, before the flag is set; may be null.
    void (*beforeReady)();
    // Runs after the flag is set; may be null.
    void (*followUp)();
};

// The first name that matches, compared without regard to case, is bound; a record without a
// readable head or with an unknown name is ignored.
void BindOfferedInterface(std::span<const KnownInterface> known, const void* record);

}  // namespace qnd
