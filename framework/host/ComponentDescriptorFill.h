// Fills the descriptor a component registers with the host.
#pragma once

#include <cstdint>

#include "framework/host/ComponentDescriptor.h"

namespace qnd {

struct DescriptorCallbacks {
    ReadyTestCallback readyTest;
    CommunicationsRequestCallback communicationsRequest;
    NotificationCallback notification;
    StartCallback start;
    StopCallback stop;
};

// Zeroes the record and fills every field; the texts are copied bounded.
void FillComponentDescriptor(ComponentDescriptor& descriptor, const char16_t* identifier,
                             const char16_t* displayName, uint8_t consoleFlag,
                             const DescriptorCallbacks& callbacks);

}  // namespace qnd
