// The host console's message box with its texts taken from the component's strings.
#pragma once

#include <cstdint>

namespace qnd {

// A string id of 0 stands for the empty text; the style takes the window layer's message-box
// styles. 0 when the user declined or no message box is at hand.
uint32_t ShowResourceMessageBox(uint32_t message, uint32_t detail, uint32_t caption,
                                uint32_t style);

}  // namespace qnd
