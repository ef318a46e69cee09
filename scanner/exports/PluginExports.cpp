// The three entry points through which the host's service loads the scanning component.
#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/HostFunctionTable.h"
#include "protocol/ComponentIdentity.h"
#include "scanner/PluginEntry.h"

QND_EXPORT const char16_t* QND_HOSTCALL GetUUID() {
    return qnd::kEngineComponentId;
}

QND_EXPORT uint32_t QND_HOSTCALL UserControlLoad() {
    return 1;
}

QND_EXPORT uint32_t QND_HOSTCALL Initialise(const qnd::HostFunctionTable* table,
                                            qnd::HostContext context) {
    return qnd::InitialisePlugin(table, context);
}
