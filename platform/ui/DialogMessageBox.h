// The window layer's own message box. Nobody sees it: every box shown is kept for the calling
// thread, and the answer comes from the thread's chosen answer (IDOK until one is set).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qnd {

struct ShownMessageBox {
    std::u16string text;
    uint32_t style;
};

int ShowDialogMessageBox(std::u16string text, uint32_t style);

// What the boxes shown on this thread said, oldest first; taking them empties the list.
std::vector<ShownMessageBox> TakeShownMessageBoxes();
void SetMessageBoxAnswer(int answer);

}  // namespace qnd
