// The console component's entry: registration with the console host and the descriptor
// callbacks it drives.
#pragma once

#include <cstdint>

#include "framework/host/ComponentDescriptor.h"
#include "framework/host/HostFunctionTable.h"
#include "framework/host/ModuleState.h"

namespace qnd {

inline constexpr char16_t kConsoleDisplayName[] = u"Quendal AntiVirus for Halvorn GUI";
inline constexpr char16_t kConsoleHelpFile[] = u"qnd.chm";

// Keeps the host's table and context, fills the descriptor and returns what registering it gives.
uint32_t InitialiseConsole(const HostFunctionTable* table, HostContext context);

// The console component's module state for resources and windows.
const ModuleState& ConsoleModule();

}  // namespace qnd
