#include "outside/host/SMTPFilterHostFake.h"

#include "framework/host/SMTPFilterHost.h"

namespace qnd {
namespace {

SMTPFilterHostFake& Fake() {
    return SMTPFilterHostFake::Current();
}

int32_t QND_HOSTCALL RegisterFilter(int32_t priority, const char16_t* name,
                                    const char16_t* description, SMTPFilterDescriptor* descriptor) {
    return Fake().Register(priority, name, description, descriptor);
}

uint8_t QND_HOSTCALL RejectMessage(FilterConnection) {
    Fake().Record("RejectMessage");
    return 1;
}

uint8_t QND_HOSTCALL AcceptMessage(FilterConnection) {
    Fake().Record("AcceptMessage");
    return 1;
}

int32_t QND_HOSTCALL GetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                 Value* value) {
    return Fake().ReadProperty(connection, id, name, value);
}

int32_t QND_HOSTCALL SetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                 const void* data, uint32_t bytes) {
    return Fake().WriteProperty(connection, id, name, data, bytes, 1);
}

int32_t QND_HOSTCALL RequestCallback(FilterConnection, MailFilterContinuation, void*) {
    Fake().Record("RequestCallback");
    return 0;
}

}  // namespace

void SMTPFilterHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[0] = EntryOf(&RegisterFilter);
    entries[2] = EntryOf(&RejectMessage);
    entries[3] = EntryOf(&AcceptMessage);
    entries[4] = EntryOf(&GetProperty);
    entries[5] = EntryOf(&SetProperty);
    entries[7] = EntryOf(&RequestCallback);
}

}  // namespace qnd
