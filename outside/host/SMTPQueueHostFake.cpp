#include "outside/host/SMTPQueueHostFake.h"

#include "framework/host/SMTPQueueHost.h"

namespace qnd {
namespace {

using Entries = FilterHostEntries<SMTPQueueHostFake>;
constexpr char kDeleteMessage[] = "DeleteMessage";

}  // namespace

void SMTPQueueHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[0] = EntryOf(&Entries::Register<SMTPQueueScannerDescriptor>);
    entries[1] = EntryOf(&Entries::GetProperty);
    entries[3] = EntryOf(&Entries::Recorded<kDeleteMessage, int32_t, 0, QueuedItem>);
}

}  // namespace qnd
