#include "console/ConsoleEntry.h"

#include "console/ConsoleInterfaceDispatch.h"
#include "console/ConsoleLink.h"
#include "console/ConsolePanel.h"
#include "console/ConsoleStateModel.h"
#include "console/HelpTopics.h"
#include "framework/host/CallingConvention.h"
#include "framework/host/ComponentDescriptorFill.h"
#include "framework/host/HostCommunications.h"
#include "framework/host/HostCore.h"
#include "protocol/ComponentIdentity.h"

namespace qnd {
namespace {

// The host is given this object's address at registration and again when connecting, so it lives
// as long as the module.
constinit ComponentDescriptor descriptor{};
constinit const ModuleState consoleModule{"QndGUI"};

// No exception may reach the host; the component has no log of its own, so a failed callback
// gives its failure result and says nothing.
template <class Action>
uint32_t Guarded(Action action) {
    try {
        return action();
    } catch (...) {
        return 0;
    }
}

uint32_t QND_HOSTCALL ConsoleReadyCallback() {
    return IsConsoleReady() ? 1 : 0;
}

uint32_t QND_HOSTCALL ConsoleCommunicationsRequestCallback(const HostRequestRecord* request) {
    return Guarded([request]() -> uint32_t {
        // A null request is answered with 0 before anything is published.
        return request == nullptr ? 0 : PublishConsoleCommunications(request);
    });
}

uint32_t QND_HOSTCALL ConsoleNotificationCallback(uint32_t type, uint32_t, const void* record) {
    return Guarded([type, record]() -> uint32_t {
        const ModuleStateGuard moduleState(consoleModule);
        if (type == kNotifyInterfaceOffered) {
            BindOfferedConsoleInterface(record);
        }
        return 0;
    });
}

uint32_t QND_HOSTCALL ConsoleStartCallback() {
    return Guarded([]() -> uint32_t {
        // The host answers through the connection-state callback.
        HostCommunications::Connect(&descriptor, kEngineComponentId);
        RegisterModuleHelpFile(kConsoleHelpFile, kConsoleHelpSet);
        return 0;
    });
}

uint32_t QND_HOSTCALL ConsoleStopCallback() {
    return Guarded([]() -> uint32_t {
        const ModuleStateGuard moduleState(consoleModule);
        // The panel's thread may wait for the engine inside the panel: it leaves at once.
        ConsoleStateModel::Instance().EndWaits();
        ReleasePanel();
        HostCore::Clear();
        return 0;
    });
}

void FillDescriptor() {
    FillComponentDescriptor(
        descriptor, kConsoleComponentId, kConsoleDisplayName, 1,
        {ConsoleReadyCallback, ConsoleCommunicationsRequestCallback, ConsoleNotificationCallback,
         ConsoleStartCallback, ConsoleStopCallback});
}

}  // namespace

uint32_t InitialiseConsole(const HostFunctionTable* table, HostContext context) {
    // RegisterComponent is not passed the table, so it has to be kept beforehand, and the
    // descriptor filled before its address is handed over.
    HostCore::Keep(table, context);
    FillDescriptor();
    return HostCore::RegisterComponent(context, &descriptor);
}

const ModuleState& ConsoleModule() {
    return consoleModule;
}

}  // namespace qnd
