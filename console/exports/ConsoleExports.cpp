// The three entry points through which the management console loads the console component.
#include <cstdint>

#include "console/ConsoleEntry.h"
#include "framework/host/CallingConvention.h"
#include "framework/host/HostFunctionTable.h"
#include "protocol/ComponentIdentity.h"

QND_EXPORT const char16_t* QND_HOSTCALL GetUUID() {
    return qnd::kConsoleComponentId;
}

QND_EXPORT uint32_t QND_HOSTCALL UserControlLoad() {
    return 1;
}

QND_EXPORT uint32_t QND_HOSTCALL InitialiseGUI(const qnd::HostFunctionTable* table,
                                               qnd::HostContext context) {
    return qnd::InitialiseConsole(table, context);
}
