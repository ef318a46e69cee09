// The console's message box with its texts taken from the component's strings.
#pragma once

#include <cstdint>

namespace qnd {

inline constexpr uint32_t kYesNoQuestionStyle = 0x44;  // yes and no, information icon
inline constexpr uint32_t kWarningStyle = 0x30;        // OK, warning icon

// A string id of 0 stands for the empty text. 0 when the user declined or no message box is
// at hand.
uint32_t ShowResourceMessageBox(uint32_t message, uint32_t detail, uint32_t caption,
                                uint32_t style);

}  // namespace qnd
