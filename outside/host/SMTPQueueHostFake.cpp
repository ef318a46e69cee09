#include "outside/host/SMTPQueueHostFake.h"

#include <stdexcept>

namespace qnd {
namespace {

using Entries = FilterHostEntries<SMTPQueueHostFake>;

int32_t QND_HOSTCALL DeleteMessage(QueuedItem item) {
    return SMTPQueueHostFake::Current().Delete(item);
}

}  // namespace

void SMTPQueueHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[SMTPQueueHost::kRegisterScanner] =
        EntryOf(&Entries::Register<SMTPQueueScannerDescriptor>);
    entries[SMTPQueueHost::kGetProperty] = EntryOf(&Entries::GetProperty);
    entries[SMTPQueueHost::kDeleteMessage] = EntryOf(&DeleteMessage);
}

void SMTPQueueHostFake::Queue(QueuedItem item, uint32_t event) {
    const std::vector<Registration> registrations = Registrations();
    if (registrations.empty()) {
        throw std::logic_error("no SMTP queue scanner is registered");
    }
    // The call is made on the caller's thread with deletedMutex_ free, so the scanner may delete
    // the item from inside it.
    static_cast<const SMTPQueueScannerDescriptor*>(registrations.back().descriptor)
        ->queuedMessage(item, event);
}

int32_t SMTPQueueHostFake::Delete(QueuedItem item) {
    if (RecordCall("DeleteMessage")) {
        return 1;
    }
    const std::lock_guard lock(deletedMutex_);
    deleted_.push_back(item);
    return 0;
}

void SMTPQueueHostFake::ClearRecords() {
    FilterHostFake::ClearRecords();
    const std::lock_guard lock(deletedMutex_);
    deleted_.clear();
}

std::vector<QueuedItem> SMTPQueueHostFake::Deleted() const {
    const std::lock_guard lock(deletedMutex_);
    // The copy is made before the lock is released.
    return deleted_;
}

}  // namespace qnd
