#include "outside/host/POP3FilterHostFake.h"

#include "framework/host/POP3FilterHost.h"

namespace qnd {
namespace {

POP3FilterHostFake& Fake() {
    return POP3FilterHostFake::Current();
}

int32_t QND_HOSTCALL RegisterFilter(int32_t priority, const char16_t* name,
                                    const char16_t* description, POP3FilterDescriptor* descriptor) {
    return Fake().Register(priority, name, description, descriptor);
}

uint8_t QND_HOSTCALL SendResponse(FilterConnection) {
    Fake().Record("SendResponse");
    return 1;
}

uint8_t QND_HOSTCALL SendData(FilterConnection, const uint8_t*, uint32_t) {
    Fake().Record("SendData");
    return 1;
}

int32_t QND_HOSTCALL GetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                 Value* value) {
    return Fake().ReadProperty(connection, id, name, value);
}

int32_t QND_HOSTCALL SetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                 const char16_t* text, uint32_t characters) {
    return Fake().WriteProperty(connection, id, name, text, characters, sizeof(char16_t));
}

int32_t QND_HOSTCALL RequestCallback(FilterConnection, MailFilterContinuation, void*) {
    Fake().Record("RequestCallback");
    return 0;
}

}  // namespace

void POP3FilterHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[0] = EntryOf(&RegisterFilter);
    entries[2] = EntryOf(&SendResponse);
    entries[3] = EntryOf(&SendData);
    entries[4] = EntryOf(&GetProperty);
    entries[5] = EntryOf(&SetProperty);
    entries[7] = EntryOf(&RequestCallback);
}

}  // namespace qnd
