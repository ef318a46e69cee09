#include "outside/host/POP3FilterHostFake.h"

#include "framework/host/POP3FilterHost.h"

namespace qnd {
namespace {

using Entries = FilterHostEntries<POP3FilterHostFake>;
constexpr char kSendResponse[] = "SendResponse";
constexpr char kSendData[] = "SendData";
constexpr char kRequestCallback[] = "RequestCallback";

}  // namespace

void POP3FilterHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[0] = EntryOf(&Entries::Register<POP3FilterDescriptor>);
    entries[2] = EntryOf(&Entries::Recorded<kSendResponse, uint8_t, 1, FilterConnection>);
    entries[3] = EntryOf(
        &Entries::Recorded<kSendData, uint8_t, 1, FilterConnection, const uint8_t*, uint32_t>);
    entries[4] = EntryOf(&Entries::GetProperty);
    entries[5] = EntryOf(&Entries::SetProperty<char16_t>);
    entries[7] = EntryOf(&Entries::Recorded<kRequestCallback, int32_t, 0, FilterConnection,
                                            MailFilterContinuation, void*>);
}

}  // namespace qnd
