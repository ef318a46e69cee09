#include "outside/host/HTTPFilterHostFake.h"

#include "framework/host/HTTPFilterHost.h"

namespace qnd {
namespace {

using Entries = FilterHostEntries<HTTPFilterHostFake>;
constexpr char kSendData[] = "SendData";
constexpr char kAbortConnection[] = "AbortConnection";
constexpr char kRequestCallback[] = "RequestCallback";

// The status code is kept with the call.
uint8_t QND_HOSTCALL SendResponse(FilterConnection, uint32_t statusCode, const uint8_t*, uint32_t) {
    const std::string code = std::to_string(statusCode);
    HTTPFilterHostFake::Current().Record("SendResponse",
                                         {std::u16string(code.begin(), code.end())});
    return 1;
}

}  // namespace

void HTTPFilterHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[1] = EntryOf(&Entries::Register<HTTPFilterDescriptor>);
    entries[4] = EntryOf(&SendResponse);
    entries[5] = EntryOf(
        &Entries::Recorded<kSendData, uint8_t, 1, FilterConnection, const uint8_t*, uint32_t>);
    entries[7] = EntryOf(&Entries::GetProperty);
    entries[9] = EntryOf(&Entries::SetProperty<char16_t>);
    entries[10] = EntryOf(&Entries::Recorded<kAbortConnection, uint8_t, 1, FilterConnection>);
    entries[11] = EntryOf(&Entries::Recorded<kRequestCallback, uint32_t, 0, FilterConnection,
                                             HTTPFilterContinuation, uint32_t, void*, uint32_t>);
}

}  // namespace qnd
