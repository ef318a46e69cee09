// Forwarders of the console's "GUIInterface": the console tree and its message box. Each returns
// false (0) while the interface is not bound or its entry is missing.
#pragma once

#include <cstdint>

#include "framework/host/ConsoleItemRecord.h"
#include "framework/host/HostInterfaces.h"

namespace qnd::GUI {

uint8_t FindItem(const char16_t* nodeName, ConsoleItemRecord* item);
uint8_t AddItem(void* parentItem, const char16_t* key, ConsoleItemRecord* item);
uint8_t RemoveItem(const char16_t* identifier);
// 0 when the user declined; the two leading texts are always empty.
uint32_t MessageBox(const char16_t* message, const char16_t* detail, const char16_t* caption,
                    uint32_t style);

}  // namespace qnd::GUI
