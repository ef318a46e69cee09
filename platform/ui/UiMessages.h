// The message numbers, command results and notification codes of the headless window layer.
#pragma once

#include <cstdint>

namespace qnd {

inline constexpr uint32_t kMessageHelp = 0x0053;
// First parameter: the control id in the low 16 bits, the notification code in the high 16.
inline constexpr uint32_t kMessageCommand = 0x0111;

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

inline constexpr uint16_t kButtonClicked = 0;
inline constexpr uint16_t kSelectionChanged = 1;
inline constexpr uint16_t kEditChanged = 0x0300;

inline constexpr uint32_t kMessageBoxOk = 0x00;
inline constexpr uint32_t kMessageBoxYesNo = 0x04;
inline constexpr uint32_t kMessageBoxIconInformation = 0x40;
inline constexpr uint32_t kMessageBoxIconExclamation = 0x30;

constexpr uintptr_t CommandParameter(int id, uint16_t code) {
    return static_cast<uintptr_t>(static_cast<uint16_t>(id)) | static_cast<uintptr_t>(code) << 16;
}
constexpr int CommandId(uintptr_t first) {
    return static_cast<int>(first & 0xFFFF);
}
constexpr uint16_t CommandCode(uintptr_t first) {
    return static_cast<uint16_t>(first >> 16 & 0xFFFF);
}

}  // namespace qnd
