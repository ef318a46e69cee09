/*
 * Calls entry 1 of the host's interface table and gives 0 when the call cannot be forwarded.
 */
#include "console/DataUI.h"

#include "framework/host/CallingConvention.h"

namespace qnd::DataUI {
namespace {

using ChooseListEntry = uint32_t(QND_HOSTCALL*)(const char16_t*, char16_t*, uint32_t*);

}  // namespace

uint32_t ChooseList(const char16_t* text, char16_t* name, uint32_t* size) {
    return Table().Forward<ChooseListEntry>(1, uint32_t{0}, text, name, size);
}

}  // namespace qnd::DataUI
