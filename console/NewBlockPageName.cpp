/*
 * Checks a new page's name and, on refusal, shows a warning box before returning false, so a
 * caller needs no message of its own and just must not save.
 */
#include "console/NewBlockPageName.h"

#include <cstdint>

#include "console/ResourceMessageBox.h"
#include "platform/ui/UiMessages.h"
#include "protocol/BlockPageName.h"

namespace qnd {
namespace {

constexpr uint32_t kRefusedNameString = 98;
constexpr uint32_t kWarningString = 80;

}  // namespace

bool AcceptNewBlockPageName(const std::u16string& name) {
    if (IsBlockPageName(name)) {
        return true;
    }
    ShowResourceMessageBox(kRefusedNameString, 0, kWarningString,
                           kMessageBoxOk | kMessageBoxIconExclamation);
    return false;
}

}  // namespace qnd
