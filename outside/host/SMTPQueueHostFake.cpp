#include "outside/host/SMTPQueueHostFake.h"

#include "framework/host/SMTPQueueHost.h"

namespace qnd {
namespace {

SMTPQueueHostFake& Fake() {
    return SMTPQueueHostFake::Current();
}

int32_t QND_HOSTCALL RegisterScanner(int32_t priority, const char16_t* name,
                                     const char16_t* description,
                                     SMTPQueueScannerDescriptor* descriptor) {
    return Fake().Register(priority, name, description, descriptor);
}

int32_t QND_HOSTCALL GetProperty(QueuedItem item, uint32_t id, const char16_t* name, Value* value) {
    return Fake().ReadProperty(item, id, name, value);
}

int32_t QND_HOSTCALL DeleteMessage(QueuedItem) {
    Fake().Record("DeleteMessage");
    return 0;
}

}  // namespace

void SMTPQueueHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[0] = EntryOf(&RegisterScanner);
    entries[1] = EntryOf(&GetProperty);
    entries[3] = EntryOf(&DeleteMessage);
}

}  // namespace qnd
