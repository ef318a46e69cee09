// Forwarders of the host's "Update Interface", through which a component joins the host's
// update system.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/HostInterfaces.h"
#include "framework/host/UpdatableComponentRecord.h"

namespace qnd::Update {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t { kRegisterComponent = 1, kEntry3 = 3, kEntry4 = 4, kEntryCount = 5 };

void RegisterComponent(const UpdatableComponentRecord* record);
void Entry3(uintptr_t first, uintptr_t second);
void Entry4(uintptr_t first, uintptr_t second, uintptr_t third, uintptr_t fourth);

}  // namespace qnd::Update
