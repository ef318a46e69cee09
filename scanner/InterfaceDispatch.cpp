/*
 * Matches each interface record the host offers against a fixed table and tells whether enough of
 * them are bound for the component to run. The rows name the same Table() objects that
 * IsPluginReady asks later, so binding and readiness meet in those objects and this code keeps no
 * state of its own.
 */
#include "scanner/InterfaceDispatch.h"

#include "framework/host/HostInterfaces.h"
#include "framework/host/OfferedInterfaceDispatch.h"
#include "scanner/ScanPlugin.h"
#include "scanner/scripting/ScriptClasses.h"

namespace qnd {
namespace {

// Stands only in the PersistenceProvider row, which ties loading the settings to that interface.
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
    // Resolves to the two-argument overload that searches a table, so this is no recursion.
    BindOfferedInterface(kKnownInterfaces, record);
}

bool IsPluginReady() {
    // Notification and Update are known above but not required here: lacking them does not hold
    // readiness back.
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
    // SMTP counts only as a pair: with the filter host bound but not the queue host, and neither
    // HTTP nor POP3, the answer is false.
    return HTTPFilterHost::Table().IsReady() || POP3FilterHost::Table().IsReady() ||
           (SMTPFilterHost::Table().IsReady() && SMTPQueueHost::Table().IsReady());
}

}  // namespace qnd
