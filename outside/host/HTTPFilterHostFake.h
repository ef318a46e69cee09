// The host's "HTTPFilterHostInterface": keeps the filter registered with it, answers property
// reads from what the test set and records every other call. Connections come later.
#pragma once

#include "outside/host/CurrentFake.h"
#include "outside/host/FilterHostFake.h"

namespace qnd {

class HTTPFilterHostFake : public FilterHostFake, public CurrentFake<HTTPFilterHostFake> {
  public:
    HTTPFilterHostFake() : FilterHostFake("HTTPFilterHost") {}
    const char16_t* Name() const override { return u"HTTPFilterHostInterface"; }
    size_t EntryCount() const override { return 16; }
    void FillEntries(std::vector<uintptr_t>& entries) override;
};

}  // namespace qnd
