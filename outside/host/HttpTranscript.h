// What the client of one proxied HTTP connection received, in order, and what became of the
// request headers on their way to the server.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "framework/host/HeaderList.h"

namespace qnd {

struct ClientEvent {
    enum class Kind { kInterim, kHead, kBody, kEnd, kAbort };
    Kind kind;
    bool byFilter;        // sent through the filter host's entries, not passed on by the host
    uint32_t status = 0;  // interim and head
    HeaderList headers;   // interim and head: the response header block as it went out
    std::string bytes;    // body pieces (a head may carry the first one as well)
};

struct RequestHeaderChange {
    std::u16string name;
    bool removed;
    std::u16string value;  // the new value when not removed
};

class HttpTranscript {
  public:
    void Add(ClientEvent event);
    void AddRequestChange(RequestHeaderChange change);

    std::vector<ClientEvent> Events() const;
    std::vector<RequestHeaderChange> RequestChanges() const;
    // Every body byte the client got, the head's first piece included.
    std::string Body() const;
    // The sizes of the body pieces in order, a head's first piece included when it has one.
    std::vector<size_t> PieceSizes() const;
    size_t Count(ClientEvent::Kind kind) const;
    // One line per event, for failure messages: "103 Progress: ...", "head 200", "body 8192",
    // "end", "abort"; "(host)" marks what the host passed on itself.
    std::string Describe() const;

  private:
    mutable std::mutex mutex_;
    std::vector<ClientEvent> events_;
    std::vector<RequestHeaderChange> changes_;
};

}  // namespace qnd
