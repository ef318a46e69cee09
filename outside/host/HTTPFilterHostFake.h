// The host's "HTTPFilterHostInterface": keeps the filter registered with it and records every
// call. On a connection the driver opened (HttpFilterDriver) the entries act on that connection;
// on any other handle reads answer from what the test preset, and the rest is only recorded.
#pragma once

#include "framework/host/FilterDescriptors.h"
#include "framework/host/HTTPFilterHost.h"
#include "outside/host/AttachedConnections.h"
#include "outside/host/CurrentFake.h"
#include "outside/host/FilterHostFake.h"

namespace qnd {

class HttpConnection;

class HTTPFilterHostFake : public FilterHostFake,
                           public CurrentFake<HTTPFilterHostFake>,
                           public AttachedConnections<HttpConnection> {
  public:
    HTTPFilterHostFake() : FilterHostFake("HTTPFilterHost") {}
    const char16_t* Name() const override { return u"HTTPFilterHostInterface"; }
    size_t EntryCount() const override { return HTTPFilterHost::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // The descriptor registered last; null before any.
    const HTTPFilterDescriptor* Filter() const;
};

}  // namespace qnd
