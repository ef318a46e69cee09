// The host's "SMTPQueueHostInterface": keeps the scanner registered with it, answers property
// reads of queued items from what the test set and records deletions.
#pragma once

#include "outside/host/CurrentFake.h"
#include "outside/host/FilterHostFake.h"

namespace qnd {

class SMTPQueueHostFake : public FilterHostFake, public CurrentFake<SMTPQueueHostFake> {
  public:
    SMTPQueueHostFake() : FilterHostFake("SMTPQueueHost") {}
    const char16_t* Name() const override { return u"SMTPQueueHostInterface"; }
    size_t EntryCount() const override { return 4; }
    void FillEntries(std::vector<uintptr_t>& entries) override;
};

}  // namespace qnd
