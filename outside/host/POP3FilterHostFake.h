// The host's "POP3FilterHostInterface": keeps the filter registered with it, answers property
// reads from what the test set and records every other call.
#pragma once

#include "outside/host/CurrentFake.h"
#include "outside/host/FilterHostFake.h"

namespace qnd {

class POP3FilterHostFake : public FilterHostFake, public CurrentFake<POP3FilterHostFake> {
  public:
    POP3FilterHostFake() : FilterHostFake("POP3FilterHost") {}
    const char16_t* Name() const override { return u"POP3FilterHostInterface"; }
    size_t EntryCount() const override { return 8; }
    void FillEntries(std::vector<uintptr_t>& entries) override;
};

}  // namespace qnd
