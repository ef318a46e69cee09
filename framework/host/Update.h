// Forwarders of the host's "Update Interface", through which a component joins the host's
// update system.
#pragma once

#include <cstdint>

#include "framework/host/HostInterfaces.h"
#include "framework/host/UpdatableComponentRecord.h"

namespace qnd::Update {

void RegisterComponent(const UpdatableComponentRecord* record);
void Entry3(uintptr_t first, uintptr_t second);
void Entry4(uintptr_t first, uintptr_t second, uintptr_t third, uintptr_t fourth);

}  // namespace qnd::Update
