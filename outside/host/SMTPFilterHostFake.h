// The host's "SMTPFilterHostInterface": keeps the filter registered with it, answers property
// reads from what the test set, keeps every property write (lengths in bytes) and records every
// call. On a session the stand-in plays (SmtpConnection) the answers to a message go to that
// session and continuations run on its thread; on any other handle they are only recorded.
#pragma once

#include "framework/host/FilterDescriptors.h"
#include "framework/host/SMTPFilterHost.h"
#include "outside/host/AttachedConnections.h"
#include "outside/host/CurrentFake.h"
#include "outside/host/FilterHostFake.h"

namespace qnd {

class SmtpConnection;

class SMTPFilterHostFake : public FilterHostFake,
                           public CurrentFake<SMTPFilterHostFake>,
                           public AttachedConnections<SmtpConnection> {
  public:
    SMTPFilterHostFake() : FilterHostFake("SMTPFilterHost") {}
    const char16_t* Name() const override { return u"SMTPFilterHostInterface"; }
    size_t EntryCount() const override { return SMTPFilterHost::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // The descriptor registered last; raises std::logic_error before any.
    const SMTPFilterDescriptor& Filter() const;
};

}  // namespace qnd
