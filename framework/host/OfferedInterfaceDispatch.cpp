/*
 * Matches an offered record by name against a component's list and brings up the table it belongs
 * to. The steps run in a fixed order: bind, beforeReady, ready flag, followUp.
 */
#include "framework/host/OfferedInterfaceDispatch.h"

#include <string>

#include "framework/host/InterfaceDescriptor.h"
#include "platform/WideChar.h"

namespace qnd {

void BindOfferedInterface(std::span<const KnownInterface> known, const void* record) {
    // The head must be checked first, because the name is read out of the record.
    if (!HasInterfaceHead(record)) {
        return;
    }
    const std::u16string name = InterfaceNameOf(record);
    for (const KnownInterface& candidate : known) {
        HostInterface& table = candidate.table();
        if (EqualsNoCase(name, table.Name())) {
            table.Bind(record);
            if (candidate.beforeReady != nullptr) {
                // The table is already bound here, so this hook can call through it before this
                // function sets the flag.
                candidate.beforeReady();
            }
            if (candidate.setsReadyFlag) {
                table.SetReady();
            }
            if (candidate.followUp != nullptr) {
                candidate.followUp();
            }
            return;
        }
    }
}

}  // namespace qnd
