/*
 * Stores what a control is made with and packs its id and a notification code into one command
 * parameter.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/UiMessages.h"

namespace qnd {

Control::Control(Dialog& owner, int id, std::u16string text)
    : owner_(owner), id_(id), text_(std::move(text)) {}

void Control::Notify(uint16_t code) const {
    owner_.OnMessage(kMessageCommand, CommandParameter(id_, code), 0);
}

}  // namespace qnd
