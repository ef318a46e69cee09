#include "outside/host/SMTPFilterHostFake.h"

#include "framework/host/SMTPFilterHost.h"

namespace qnd {
namespace {

using Entries = FilterHostEntries<SMTPFilterHostFake>;
constexpr char kRejectMessage[] = "RejectMessage";
constexpr char kAcceptMessage[] = "AcceptMessage";
constexpr char kRequestCallback[] = "RequestCallback";

}  // namespace

void SMTPFilterHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[0] = EntryOf(&Entries::Register<SMTPFilterDescriptor>);
    entries[2] = EntryOf(&Entries::Recorded<kRejectMessage, uint8_t, 1, FilterConnection>);
    entries[3] = EntryOf(&Entries::Recorded<kAcceptMessage, uint8_t, 1, FilterConnection>);
    entries[4] = EntryOf(&Entries::GetProperty);
    entries[5] = EntryOf(&Entries::SetProperty<unsigned char>);
    entries[7] = EntryOf(&Entries::Recorded<kRequestCallback, int32_t, 0, FilterConnection,
                                            MailFilterContinuation, void*>);
}

}  // namespace qnd
