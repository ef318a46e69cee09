/*
 * Prepares a component's descriptor in the caller's storage, from its two texts, the console flag
 * and its callbacks.
 */
#include "framework/host/ComponentDescriptorFill.h"

#include <cstring>

#include "framework/host/HostText.h"

namespace qnd {

void FillComponentDescriptor(ComponentDescriptor& descriptor, const char16_t* identifier,
                             const char16_t* displayName, uint8_t consoleFlag,
                             const DescriptorCallbacks& callbacks) {
    // The four reserved fields are not set below and get their zeros here.
    std::memset(&descriptor, 0, sizeof descriptor);
    descriptor.size = sizeof descriptor;
    WriteHostText(descriptor.identifier, identifier);
    WriteHostText(descriptor.displayName, displayName);
    descriptor.one = 1;
    descriptor.consoleFlag = consoleFlag;
    // The record holds its own address, so it must be filled where it will stay; a copy would
    // still point to the original.
    descriptor.self = &descriptor;
    descriptor.readyTest = callbacks.readyTest;
    descriptor.communicationsRequest = callbacks.communicationsRequest;
    descriptor.notification = callbacks.notification;
    descriptor.start = callbacks.start;
    descriptor.stop = callbacks.stop;
}

}  // namespace qnd
