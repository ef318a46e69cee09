/*
 * Registers the component with the host and turns the host's callbacks into calls on the plug-in.
 * InitialisePlugin hands over a descriptor that holds five callbacks; from then on the host drives
 * everything through them. Notifications bind interfaces, the ready callback reports whether
 * enough are bound, and start and stop go to the one ScanPlugin instance.
 */
#include "scanner/PluginEntry.h"

#include <exception>

#include "framework/host/CallingConvention.h"
#include "framework/host/ComponentDescriptorFill.h"
#include "framework/host/HostCore.h"
#include "framework/host/InterfaceDescriptor.h"
#include "framework/host/Notification.h"
#include "platform/WideChar.h"
#include "protocol/ComponentIdentity.h"
#include "scanner/InterfaceDispatch.h"
#include "scanner/ScanPlugin.h"
#include "scanner/link/CommunicationsLink.h"
#include "scanner/update/UpdateRegistration.h"

namespace qnd {
namespace {

// Static, because the host is given its address, and not const, because FillDescriptor writes it
// at run time.
constinit ComponentDescriptor descriptor{};
constinit const ModuleState engineModule{"QndEng"};

// No exception may reach the host: a callback that fails logs it and gives its pass-through
// result.
template <class Action>
uint32_t Guarded(Action action) {
    try {
        action();
    } catch (const std::exception& error) {
        ScanPlugin::Instance().Log(kLogError, u"A host callback failed: %S", error.what());
    } catch (...) {
        ScanPlugin::Instance().Log(kLogError, u"A host callback failed");
    }
    // Reached after success and after a logged failure alike, so the host cannot tell the two
    // apart by the result.
    return 0;
}

void OnSubsystemAnnounced(const void* record) {
    // The name is read from the record's head, so the head has to be checked first.
    if (!HasInterfaceHead(record)) {
        return;
    }
    if (EqualsNoCase(InterfaceNameOf(record), kHostUpdateSystemName)) {
        RegisterUpdatableComponent();
    }
}

// Raises the notice only when the HTTP filter host is bound and the engine is still not loaded; in
// other cases the check stays silent.
void OnStartFailureCheck() {
    if (HTTPFilterHost::Table().IsReady() && !ScanPlugin::Instance().IsEngineLoaded()) {
        Notification::Raise(u"Quendal AV start failure",
                            u"Quendal AntiVirus for Halvorn failed to initialise", u"");
    }
}

// Here the result carries meaning, 1 for ready and 0 for not yet, unlike the callbacks that go
// through Guarded.
uint32_t QND_HOSTCALL ScanPluginReadyCallback() {
    return IsPluginReady() ? 1 : 0;
}

uint32_t QND_HOSTCALL ScanPluginCommunicationsRequestCallback(const HostRequestRecord* request) {
    return Guarded([request] {
        if (request != nullptr) {
            PublishCommunications(request);
        }
    });
}

uint32_t QND_HOSTCALL ScanPluginNotificationCallback(uint32_t type, uint32_t, const void* record) {
    return Guarded([type, record] {
        // Holds the engine module's state for the whole dispatch, until the lambda returns or
        // raises.
        const ModuleStateGuard moduleState(engineModule);
        switch (type) {
            case kNotifyInterfaceOffered:
                BindOfferedInterface(record);
                break;
            case kNotifySubsystemAnnounced:
                OnSubsystemAnnounced(record);
                break;
            case kNotifyStartFailureCheck:
                OnStartFailureCheck();
                break;
            default:
                break;
        }
    });
}

uint32_t QND_HOSTCALL ScanPluginStartCallback() {
    return Guarded([] {
        const ModuleStateGuard moduleState(engineModule);
        ScanPlugin::Instance().Start();
    });
}

uint32_t QND_HOSTCALL ScanPluginStopCallback() {
    return Guarded([] {
        // Stop runs while the host's functions are still kept; clearing them first would take them
        // away from whatever it still has to do.
        ScanPlugin::Instance().Stop();
        HostCore::Clear();
    });
}

void FillDescriptor() {
    FillComponentDescriptor(
        descriptor, kEngineComponentId, kEngineDisplayName, 0,
        {ScanPluginReadyCallback, ScanPluginCommunicationsRequestCallback,
         ScanPluginNotificationCallback, ScanPluginStartCallback, ScanPluginStopCallback});
}

}  // namespace

uint32_t InitialisePlugin(const HostFunctionTable* table, HostContext context) {
    // The order matters: the table is kept before anything is called through HostCore, and the
    // descriptor is complete before the host sees it.
    HostCore::Keep(table, context);
    FillDescriptor();
    return HostCore::RegisterComponent(context, &descriptor);
}

const ModuleState& EngineModule() {
    return engineModule;
}

}  // namespace qnd
