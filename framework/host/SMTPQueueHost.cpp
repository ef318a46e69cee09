#include "framework/host/SMTPQueueHost.h"

#include "framework/host/CallingConvention.h"
#include "framework/host/FilterProperties.h"

namespace qnd::SMTPQueueHost {
namespace {

using RegisterScannerEntry = int32_t(QND_HOSTCALL*)(int32_t, const char16_t*, const char16_t*,
                                                    SMTPQueueScannerDescriptor*);
using GetPropertyEntry = int32_t(QND_HOSTCALL*)(QueuedItem, uint32_t, const char16_t*, Value*);
using DeleteMessageEntry = int32_t(QND_HOSTCALL*)(QueuedItem);

}  // namespace

int32_t RegisterScanner(int32_t priority, const char16_t* name, const char16_t* description,
                        SMTPQueueScannerDescriptor* descriptor) {
    return Table().Forward<RegisterScannerEntry>(kRegisterScanner, kMissing, priority, name,
                                                 description, descriptor);
}

int32_t GetProperty(QueuedItem item, uint32_t id, const char16_t* name, Value* value) {
    return Table().Forward<GetPropertyEntry>(kGetProperty, kMissing, item, id, name, value);
}

int32_t DeleteMessage(QueuedItem item) {
    return Table().Forward<DeleteMessageEntry>(kDeleteMessage, kMissing, item);
}

std::optional<Value> ReadProperty(QueuedItem item, uint32_t id, const char16_t* name) {
    // The shared reader is given a QueuedItem and a matching getter, where the mail filters pass a
    // FilterConnection.
    return ReadFilterProperty(&GetProperty, item, id, name);
}

std::optional<std::u16string> ReadText(QueuedItem item, uint32_t id, const char16_t* name) {
    return ReadFilterText(&GetProperty, item, id, name);
}

}  // namespace qnd::SMTPQueueHost
