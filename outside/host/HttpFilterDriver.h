// Plays the HTTP proxy around the filter registered with the HTTP filter host: opens connections
// from scripts and runs the filter's callbacks in the host's order, each connection on its own
// serial executor: accept, session start, then per exchange the host's request scripts, request
// headers, request data,
// response headers, the body chunks and the end of the body, and at last close and session end.
// A callback that answers true lets the host pass that part on itself; after false the filter
// answers through the entries. A connection closes after its last response has ended, after an
// abort, or when the client goes away.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/HttpConnection.h"
#include "outside/host/VirtualClock.h"

namespace qnd {

class HttpFilterDriver {
  public:
    using ConnectionId = size_t;
    static constexpr std::chrono::milliseconds kDefaultWait{10000};

    // The filter is the one registered last with the host; the driver owns the virtual clock.
    explicit HttpFilterDriver(HTTPFilterHostFake& host);
    // Closes the executors without running what is left and forgets the connections.
    ~HttpFilterDriver();
    HttpFilterDriver(const HttpFilterDriver&) = delete;
    HttpFilterDriver& operator=(const HttpFilterDriver&) = delete;

    VirtualClock& Clock() { return clock_; }
    // Fires the timers that fall due, each callback run to its end before time moves on.
    void Advance(uint64_t milliseconds) { clock_.Advance(milliseconds); }

    // Starts the connection on its executor; the call returns at once.
    ConnectionId Open(HttpConnectionScript script);
    ConnectionId Open(HttpExchange exchange);
    HttpConnection& Connection(ConnectionId id);
    const HttpTranscript& Transcript(ConnectionId id) { return Connection(id).Transcript(); }

    // Lets that many more chunks of a paced body arrive (the end of the body counts as one).
    void DeliverChunks(ConnectionId id, size_t count = 1);
    // The client goes away: close and session end run next on the connection's executor.
    void Disconnect(ConnectionId id);

    // False when the time ran out first.
    bool WaitClosed(ConnectionId id, std::chrono::milliseconds timeout = kDefaultWait);
    bool WaitAllClosed(std::chrono::milliseconds timeout = kDefaultWait);
    // Until nothing is queued or running on the connection's executor.
    bool WaitIdle(ConnectionId id, std::chrono::milliseconds timeout = kDefaultWait);

  private:
    struct Run;

    Run& RunOf(ConnectionId id);
    void Start(Run& run);
    void Request(Run& run, size_t exchange);
    void ResponseHead(Run& run);
    void Chunk(Run& run, size_t chunk);
    void EndOfBody(Run& run);
    void AfterResponse(Run& run);
    void Close(Run& run);
    // Passes a part of the server's response on, the head first when it has not gone out.
    void PassOn(Run& run, const std::string& bytes);
    void Post(Run& run, void (HttpFilterDriver::*step)(Run&));

    HTTPFilterHostFake& host_;
    const HTTPFilterDescriptor& filter_;
    VirtualClock clock_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Run>> runs_;
};

}  // namespace qnd
