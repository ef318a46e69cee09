#include "scanner/InterfaceDispatch.h"

#include "framework/host/HostInterfaces.h"
#include "framework/host/OfferedInterfaceDispatch.h"
#include "scanner/ScanPlugin.h"

namespace qnd {
namespace {

void LoadPluginSettings() {
    ScanPlugin::Instance().LoadSettings();
}

// The first name that matches wins, so the order is fixed.
const KnownInterface kKnownInterfaces[] = {
    {HostCommunications::Table, true, nullptr},
    {Schema::Table, true, nullptr},  // the script classes are registered before its flag is set
    {HTTPFilterHost::Table, true, nullptr},
    {SMTPFilterHost::Table, true, nullptr},
    {POP3FilterHost::Table, true, nullptr},
    {SMTPQueueHost::Table, true, nullptr},
    {PersistenceProvider::Table, true, LoadPluginSettings},
    {Scheduler::Table, true, nullptr},
    {EventManagement::Table, true, nullptr},
    {EventEnumeration::Table, true, nullptr},
    {UDB::Table, true, nullptr},
    {DataConsumer::Table, true, nullptr},
    {Notification::Table, true, nullptr},
    {Update::Table, false, nullptr},
    {Logging::Table, true, nullptr},
    {Permissions::Table, true, nullptr},
};

}  // namespace

void BindOfferedInterface(const void* record) {
    BindOfferedInterface(kKnownInterfaces, record);
}

bool IsPluginReady() {
    HostInterface* const required[] = {
        &HostCommunications::Table(), &Schema::Table(),  &EventManagement::Table(),
        &EventEnumeration::Table(),   &Logging::Table(), &PersistenceProvider::Table(),
        &Scheduler::Table(),          &UDB::Table(),     &DataConsumer::Table(),
        &Permissions::Table(),
    };
    for (const HostInterface* table : required) {
        if (!table->IsReady()) {
            return false;
        }
    }
    return HTTPFilterHost::Table().IsReady() || POP3FilterHost::Table().IsReady() ||
           (SMTPFilterHost::Table().IsReady() && SMTPQueueHost::Table().IsReady());
}

}  // namespace qnd
