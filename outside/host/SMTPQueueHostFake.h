// The host's "SMTPQueueHostInterface": keeps the scanner registered with it, answers property
// reads of queued items from what the test set, records every call and keeps the items deleted.
#pragma once

#include <mutex>
#include <vector>

#include "framework/host/SMTPQueueHost.h"
#include "outside/host/CurrentFake.h"
#include "outside/host/FilterHostFake.h"

namespace qnd {

class SMTPQueueHostFake : public FilterHostFake, public CurrentFake<SMTPQueueHostFake> {
  public:
    // The event of a message waiting in the queue.
    static constexpr uint32_t kQueuedEvent = 1;

    SMTPQueueHostFake() : FilterHostFake("SMTPQueueHost") {}
    const char16_t* Name() const override { return u"SMTPQueueHostInterface"; }
    size_t EntryCount() const override { return SMTPQueueHost::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // Hands the item to the scanner registered last on this thread, as the queue does; raises
    // std::logic_error before any registration.
    void Queue(QueuedItem item, uint32_t event = kQueuedEvent);

    int32_t Delete(QueuedItem item);
    std::vector<QueuedItem> Deleted() const;
    // The writes and the items deleted.
    void ClearRecords() override;

  private:
    mutable std::mutex deletedMutex_;
    std::vector<QueuedItem> deleted_;
};

}  // namespace qnd
