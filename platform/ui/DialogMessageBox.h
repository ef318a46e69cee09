// The window layer's own message box. Nobody sees it: every box shown is kept for the calling
// thread, and every box is answered IDOK.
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

}  // namespace qnd
