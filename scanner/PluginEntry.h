// The component's entry: registration with the host and the descriptor callbacks it drives.
#pragma once

#include <cstdint>

#include "framework/host/ComponentDescriptor.h"
#include "framework/host/HostFunctionTable.h"
#include "framework/host/ModuleState.h"

namespace qnd {

// Keeps the host's table and context, fills the descriptor and returns what registering it gives.
uint32_t InitialisePlugin(const HostFunctionTable* table, HostContext context);

// The scanning component's module state for resources.
const ModuleState& EngineModule();

}  // namespace qnd
