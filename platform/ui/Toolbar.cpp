/*
 * Turns a click on a known button into a command message for the owning dialog.
 */
#include "platform/ui/Toolbar.h"

#include <algorithm>

#include "platform/ui/Dialog.h"
#include "platform/ui/UiMessages.h"

namespace qnd {

void Toolbar::AddButton(int commandId, std::u16string caption) {
    buttons_.push_back({commandId, std::move(caption)});
}

bool Toolbar::Click(int commandId) {
    if (!IsEnabled() || !IsAvailable() ||
        std::ranges::find(buttons_, commandId, &Command::id) == buttons_.end()) {
        return false;
    }
    // The code is 0, so command 40 is sent as 40; ids must fit in 16 bits.
    Owner().OnMessage(kMessageCommand, CommandParameter(commandId, kButtonClicked), 0);
    return true;
}

}  // namespace qnd
