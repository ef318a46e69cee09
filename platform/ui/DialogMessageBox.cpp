/*
 * Records message boxes in thread-local storage and answers at once, so showing one does not block
 * and threads share neither boxes nor answers.
 */
#include "platform/ui/DialogMessageBox.h"

#include <utility>

#include "platform/ui/UiMessages.h"

namespace qnd {
namespace {

struct MessageBoxes {
    std::vector<ShownMessageBox> shown;
    int answer = kIdOk;
};

MessageBoxes& ThisThreadsBoxes() {
    thread_local MessageBoxes boxes;
    return boxes;
}

}  // namespace

int ShowDialogMessageBox(std::u16string text, uint32_t style) {
    MessageBoxes& boxes = ThisThreadsBoxes();
    boxes.shown.push_back({std::move(text), style});
    return boxes.answer;
}

std::vector<ShownMessageBox> TakeShownMessageBoxes() {
    // Leaves an empty list behind but keeps the chosen answer.
    return std::exchange(ThisThreadsBoxes().shown, {});
}

void SetMessageBoxAnswer(int answer) {
    ThisThreadsBoxes().answer = answer;
}

}  // namespace qnd
