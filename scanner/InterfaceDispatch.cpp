#include "scanner/InterfaceDispatch.h"

#include <string>

#include "framework/host/HostInterfaces.h"
#include "framework/host/InterfaceDescriptor.h"
#include "platform/WideChar.h"

namespace qnd {
namespace {

struct KnownInterface {
    HostInterface& (*table)();
    bool setsReadyFlag;
};

// The first name that matches wins, so the order is fixed.
const KnownInterface kKnownInterfaces[] = {
    {HostCommunications::Table, true},
    {Schema::Table, true},  // the script classes are registered before its flag is set
    {HTTPFilterHost::Table, true},
    {SMTPFilterHost::Table, true},
    {POP3FilterHost::Table, true},
    {SMTPQueueHost::Table, true},
    {PersistenceProvider::Table, true},  // the settings are loaded after its flag is set
    {Scheduler::Table, true},
    {EventManagement::Table, true},
    {EventEnumeration::Table, true},
    {UDB::Table, true},
    {DataConsumer::Table, true},
    {Notification::Table, true},
    {Update::Table, false},
    {Logging::Table, true},
    {Permissions::Table, true},
};

}  // namespace

void BindOfferedInterface(const void* record) {
    if (!HasInterfaceHead(record)) {
        return;
    }
    const std::u16string name = InterfaceNameOf(record);
    for (const KnownInterface& known : kKnownInterfaces) {
        HostInterface& table = known.table();
        if (EqualsNoCase(name, table.Name())) {
            table.Bind(record);
            if (known.setsReadyFlag) {
                table.SetReady();
            }
            return;
        }
    }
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
