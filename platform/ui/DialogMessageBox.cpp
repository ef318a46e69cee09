#include "platform/ui/DialogMessageBox.h"

#include <utility>

#include "platform/ui/UiMessages.h"

namespace qnd {
namespace {

std::vector<ShownMessageBox>& ThisThreadsBoxes() {
    thread_local std::vector<ShownMessageBox> boxes;
    return boxes;
}

}  // namespace

int ShowDialogMessageBox(std::u16string text, uint32_t style) {
    ThisThreadsBoxes().push_back({std::move(text), style});
    return kIdOk;
}

std::vector<ShownMessageBox> TakeShownMessageBoxes() {
    return std::exchange(ThisThreadsBoxes(), {});
}

}  // namespace qnd
