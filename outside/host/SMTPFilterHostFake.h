// The host's "SMTPFilterHostInterface": keeps the filter registered with it, answers property
// reads from what the test set and records every other call.
#pragma once

#include "outside/host/CurrentFake.h"
#include "outside/host/FilterHostFake.h"

namespace qnd {

class SMTPFilterHostFake : public FilterHostFake, public CurrentFake<SMTPFilterHostFake> {
  public:
    SMTPFilterHostFake() : FilterHostFake("SMTPFilterHost") {}
    const char16_t* Name() const override { return u"SMTPFilterHostInterface"; }
    size_t EntryCount() const override { return 8; }
    void FillEntries(std::vector<uintptr_t>& entries) override;
};

}  // namespace qnd
