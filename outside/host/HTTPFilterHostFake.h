// The host's "HTTPFilterHostInterface": keeps the filter registered with it and records every
// call. On a connection the driver opened (HttpFilterDriver) the entries act on that connection;
// on any other handle reads answer from what the test preset, and the rest is only recorded.
#pragma once

#include <map>
#include <mutex>

#include "framework/host/FilterDescriptors.h"
#include "outside/host/CurrentFake.h"
#include "outside/host/FilterHostFake.h"

namespace qnd {

class HttpConnection;

class HTTPFilterHostFake : public FilterHostFake, public CurrentFake<HTTPFilterHostFake> {
  public:
    HTTPFilterHostFake() : FilterHostFake("HTTPFilterHost") {}
    const char16_t* Name() const override { return u"HTTPFilterHostInterface"; }
    size_t EntryCount() const override { return 16; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // The descriptor registered last; null before any.
    const HTTPFilterDescriptor* Filter() const;

    void Attach(HttpConnection& connection);
    void Detach(HttpConnection& connection);
    // The driver's connection behind the handle, or null.
    HttpConnection* Find(FilterConnection connection) const;

  private:
    mutable std::mutex connectionsMutex_;
    std::map<FilterConnection, HttpConnection*> connections_;
};

}  // namespace qnd
