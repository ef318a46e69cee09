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
    {HostCommunications::Table, true, nullptr},
    {Schema::Table, true, nullptr},
    {GUI::Table, true, nullptr},
    {RemoteFile::Table, false, nullptr},
    {DataUI::Table, false, NoteDataListsAvailable},
    {NotificationEnumeration::Table, false, nullptr},
    {Help::Table, false, nullptr},
    {PermissionsGUI::Table, false, nullptr},
    {LoggingUI::Table, false, nullptr},
};

}  // namespace

void BindOfferedConsoleInterface(const void* record) {
    BindOfferedInterface(kKnownInterfaces, record);
}

bool IsConsoleReady() {
    return HostCommunications::Table().IsReady() && Schema::Table().IsReady() &&
           GUI::Table().IsReady();
}

}  // namespace qnd
