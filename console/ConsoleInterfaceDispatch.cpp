/*
 * Matches the interfaces the host offers against a fixed list and hands each one to the table its
 * name selects. The three entries marked true are the ones IsConsoleReady asks for; the data-list
 * chooser's entry also lets the state model know that the chooser is there.
 */
#include "console/ConsoleInterfaceDispatch.h"

#include "console/ConsoleStateModel.h"
#include "framework/host/HostInterfaces.h"
#include "framework/host/OfferedInterfaceDispatch.h"

namespace qnd {
namespace {

void NoteDataListsAvailable() {
    ConsoleStateModel::Instance().SetDataListAvailable();
}

// The first name that matches wins, so the order is fixed.
const KnownInterface kKnownInterfaces[] = {
    {HostCommunications::Table, true, nullptr, nullptr},
    {Schema::Table, true, nullptr, nullptr},
    {GUI::Table, true, nullptr, nullptr},
    {RemoteFile::Table, false, nullptr, nullptr},
    {DataUI::Table, false, nullptr, NoteDataListsAvailable},
    {NotificationEnumeration::Table, false, nullptr, nullptr},
    {Help::Table, false, nullptr, nullptr},
    {PermissionsGUI::Table, false, nullptr, nullptr},
    {LoggingUI::Table, false, nullptr, nullptr},
};

}  // namespace

void BindOfferedConsoleInterface(const void* record) {
    BindOfferedInterface(kKnownInterfaces, record);
}

bool IsConsoleReady() {
    // One unbound table is enough for false; the other six interfaces may be absent and the answer
    // is still true.
    return HostCommunications::Table().IsReady() && Schema::Table().IsReady() &&
           GUI::Table().IsReady();
}

}  // namespace qnd
