// The host's "POP3FilterHostInterface": keeps the filter registered with it and records every
// call. On a session a Pop3Download runs the entries act on that session; on any other handle
// reads answer from what the test preset, and the rest is only recorded.
#pragma once

#include "framework/host/FilterDescriptors.h"
#include "framework/host/POP3FilterHost.h"
#include "outside/host/AttachedConnections.h"
#include "outside/host/CurrentFake.h"
#include "outside/host/FilterHostFake.h"

namespace qnd {

class Pop3Download;

class POP3FilterHostFake : public FilterHostFake,
                           public CurrentFake<POP3FilterHostFake>,
                           public AttachedConnections<Pop3Download> {
  public:
    POP3FilterHostFake() : FilterHostFake("POP3FilterHost") {}
    const char16_t* Name() const override { return u"POP3FilterHostInterface"; }
    size_t EntryCount() const override { return POP3FilterHost::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // The descriptor registered last; null before any.
    const POP3FilterDescriptor* Filter() const;
};

}  // namespace qnd
