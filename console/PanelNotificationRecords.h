// The records the console hands the panel's view callbacks.
#pragma once

#include <cstdint>

#include "framework/host/RecordLayout.h"

namespace qnd {

// Sent to the panel window with a PanelNotificationRecord* as its second parameter.
inline constexpr uint32_t kHostNotificationWindowMessage = 1391;

inline constexpr uint32_t kPanelShown = 32;
inline constexpr uint32_t kPanelHidden = 64;
inline constexpr uint32_t kTaskChosen = 1;

#pragma pack(push, 1)
struct PanelNotificationRecord {
    uint32_t reserved1;
    void* owner;
    uint32_t kind;
    uint32_t reserved2[5];
};

struct TaskNotificationRecord {
    uint32_t reserved1;
    void* owner;
    uint32_t kind;
    uint32_t reserved2[4];
    const char16_t* chosenTask;
};

struct PanelHelpRecord {
    uint32_t reserved;
    void* owner;
};
#pragma pack(pop)

QND_PIN_SIZE(PanelNotificationRecord, 32, 28 + kPointerBytes);
QND_PIN_OFFSET(PanelNotificationRecord, kind, 0x08, 0x04 + kPointerBytes);
QND_PIN_OFFSET(TaskNotificationRecord, kind, 0x08, 0x04 + kPointerBytes);
QND_PIN_OFFSET(TaskNotificationRecord, chosenTask, 0x1C, 0x18 + kPointerBytes);

}  // namespace qnd
