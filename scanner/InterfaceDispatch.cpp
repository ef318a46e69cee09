#include "scanner/InterfaceDispatch.h"

#include <string>

#include "framework/host/HostInterfaces.h"
#include "framework/host/InterfaceDescriptor.h"
#include "platform/WideChar.h"
#include "scanner/ScanPlugin.h"
#include "scanner/ScriptClasses.h"

namespace qnd {
namespace {

struct KnownInterface {
    HostInterface& (*table)();
    bool setsReadyFlag;
    // Runs before the flag is set; may be null.
    void (*beforeReady)();
    // Runs after the flag is set; may be null.
    void (*followUp)();
};

void LoadPluginSettings() {
    ScanPlugin::Instance().LoadSettings();
}

// The first name that matches wins, so the order is fixed.
const KnownInterface kKnownInterfaces[] = {
    {HostCommunications::Table, true, nullptr, nullptr},
    {Schema::Table, true, RegisterScriptClasses, nullptr},
    {HTTPFilterHost::Table, true, nullptr, nullptr},
    {SMTPFilterHost::Table, true, nullptr, nullptr},
    {POP3FilterHost::Table, true, nullptr, nullptr},
    {SMTPQueueHost::Table, true, nullptr, nullptr},
    {PersistenceProvider::Table, true, nullptr, LoadPluginSettings},
    {Scheduler::Table, true, nullptr, nullptr},
    {EventManagement::Table, true, nullptr, nullptr},
    {EventEnumeration::Table, true, nullptr, nullptr},
    {UDB::Table, true, nullptr, nullptr},
    {DataConsumer::Table, true, nullptr, nullptr},
    {Notification::Table, true, nullptr, nullptr},
    {Update::Table, false, nullptr, nullptr},
    {Logging::Table, true, nullptr, nullptr},
    {Permissions::Table, true, nullptr, nullptr},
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
            if (known.beforeReady != nullptr) {
                known.beforeReady();
            }
            if (known.setsReadyFlag) {
                table.SetReady();
            }
            if (known.followUp != nullptr) {
                known.followUp();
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
