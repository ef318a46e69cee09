#include "outside/host/HTTPFilterHostFake.h"

#include "framework/host/HTTPFilterHost.h"

namespace qnd {
namespace {

HTTPFilterHostFake& Fake() {
    return HTTPFilterHostFake::Current();
}

int32_t QND_HOSTCALL RegisterFilter(int32_t priority, const char16_t* name,
                                    const char16_t* description, HTTPFilterDescriptor* descriptor) {
    return Fake().Register(priority, name, description, descriptor);
}

uint8_t QND_HOSTCALL SendResponse(FilterConnection, uint32_t statusCode, const uint8_t*, uint32_t) {
    const std::string code = std::to_string(statusCode);
    Fake().Record("SendResponse", {std::u16string(code.begin(), code.end())});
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

uint8_t QND_HOSTCALL AbortConnection(FilterConnection) {
    Fake().Record("AbortConnection");
    return 1;
}

uint32_t QND_HOSTCALL RequestCallback(FilterConnection, HTTPFilterContinuation, uint32_t, void*,
                                      uint32_t) {
    Fake().Record("RequestCallback");
    return 0;
}

}  // namespace

void HTTPFilterHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[1] = EntryOf(&RegisterFilter);
    entries[4] = EntryOf(&SendResponse);
    entries[5] = EntryOf(&SendData);
    entries[7] = EntryOf(&GetProperty);
    entries[9] = EntryOf(&SetProperty);
    entries[10] = EntryOf(&AbortConnection);
    entries[11] = EntryOf(&RequestCallback);
}

}  // namespace qnd
