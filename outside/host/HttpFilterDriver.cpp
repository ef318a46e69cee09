/*
 * Plays connection scripts through the registered filter, acting as the host that calls it. Each
 * connection moves on by steps posted to its own executor: start, request, response head, one step
 * per chunk, end of body, and then the next exchange or the close. A nonzero answer from a header
 * or response data callback lets the driver pass the material on; zero leaves it to the filter.
 * The mutex guards only the list of runs, while a run's flags belong to its executor.
 */
#include "outside/host/HttpFilterDriver.h"

#include <algorithm>
#include <stdexcept>

namespace qnd {
namespace {

const HTTPFilterDescriptor& RegisteredFilter(const HTTPFilterHostFake& host) {
    const HTTPFilterDescriptor* const filter = host.Filter();
    if (filter == nullptr) {
        throw std::logic_error("no HTTP filter is registered");
    }
    return *filter;
}

const uint8_t* BytesOf(const std::string& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

uint32_t LengthOf(const std::string& bytes) {
    return static_cast<uint32_t>(bytes.size());
}

}  // namespace

// One opened connection with the driver's state for it. It is allocated on its own, so the
// references held by posted steps stay good when runs_ grows.
struct HttpFilterDriver::Run {
    Run(uint32_t number, HttpConnectionScript script, VirtualClock& clock)
        : connection(number, std::move(script), clock) {}

    HttpConnection connection;
    // Touched only on the connection's executor.
    bool filtered = false;
    // Set by Close; Chunk and AfterResponse test it so that a late step does nothing.
    bool closed = false;
};

HttpFilterDriver::HttpFilterDriver(HTTPFilterHostFake& host)
    : host_(host), filter_(RegisteredFilter(host)) {}

HttpFilterDriver::~HttpFilterDriver() {
    for (const auto& run : runs_) {
        // Closing first drops the queued steps before the connection is detached. The filter's
        // close and sessionEnd callbacks are not called from here.
        run->connection.MarkClosed();
        host_.Sessions().Detach(run->connection);
    }
}

HttpFilterDriver::ConnectionId HttpFilterDriver::Open(HttpConnectionScript script) {
    // Start goes straight to exchange 0, so there must be one.
    if (script.exchanges.empty()) {
        throw std::invalid_argument("a connection needs an exchange");
    }
    Run* run = nullptr;
    ConnectionId id = 0;
    {
        const std::lock_guard lock(mutex_);
        id = runs_.size();
        // Ids count from 0 but connection numbers from 1: the first connection has id 0 and number
        // 1.
        runs_.push_back(
            std::make_unique<Run>(static_cast<uint32_t>(id + 1), std::move(script), clock_));
        run = runs_.back().get();
    }
    host_.Sessions().Attach(run->connection);
    // Set before Start is posted, since the filter may finish a response during its first
    // callback. The handler only posts, because it can be called on any thread and from inside a
    // filter callback; AfterResponse then runs once the current step has returned.
    run->connection.SetOnResponseFinished(
        [this, run] { Post(*run, &HttpFilterDriver::AfterResponse); });
    Post(*run, &HttpFilterDriver::Start);
    return id;
}

HttpFilterDriver::ConnectionId HttpFilterDriver::Open(HttpExchange exchange) {
    HttpConnectionScript script;
    script.exchanges.push_back(std::move(exchange));
    return Open(std::move(script));
}

HttpFilterDriver::Run& HttpFilterDriver::RunOf(ConnectionId id) {
    const std::lock_guard lock(mutex_);
    return *runs_.at(id);
}

HttpConnection& HttpFilterDriver::Connection(ConnectionId id) {
    return RunOf(id).connection;
}

void HttpFilterDriver::DeliverChunks(ConnectionId id, size_t count) {
    Run& run = RunOf(id);
    // The allowance is raised before the parked chunk is retried, or it would park again. If
    // nothing is parked, the task does nothing and the next chunk finds the allowance waiting.
    run.connection.AllowChunks(count);
    run.connection.Executor().Post([this, &run] {
        if (const auto parked = run.connection.TakeParkedChunk()) {
            Chunk(run, *parked);
        }
    });
}

void HttpFilterDriver::Disconnect(ConnectionId id) {
    Post(RunOf(id), &HttpFilterDriver::Close);
}

bool HttpFilterDriver::WaitClosed(ConnectionId id, std::chrono::milliseconds timeout) {
    return Connection(id).WaitClosed(timeout);
}

bool HttpFilterDriver::WaitAllClosed(std::chrono::milliseconds timeout) {
    // One deadline covers all the connections. Once it has passed, the rest are still checked with
    // a wait of 0, so those already closed don't count as late. Connections opened after the count
    // is taken are not waited for.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    size_t count = 0;
    {
        const std::lock_guard lock(mutex_);
        count = runs_.size();
    }
    for (ConnectionId id = 0; id < count; ++id) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (!WaitClosed(id, std::max(left, std::chrono::milliseconds(0)))) {
            return false;
        }
    }
    return true;
}

bool HttpFilterDriver::WaitIdle(ConnectionId id, std::chrono::milliseconds timeout) {
    return Connection(id).Executor().WaitIdle(timeout);
}

void HttpFilterDriver::Post(Run& run, void (HttpFilterDriver::*step)(Run&)) {
    run.connection.Executor().Post([this, &run, step] { (this->*step)(run); });
}

void HttpFilterDriver::Start(Run& run) {
    HttpConnection& connection = run.connection;
    // Without both callbacks, or when accept answers 0, the connection stays unfiltered and its
    // traffic passes straight through.
    if (filter_.accept != nullptr && filter_.accept() != 0 && filter_.sessionStart != nullptr) {
        // A connection whose session the filter does not take passes unfiltered.
        const FilterSession session =
            filter_.sessionStart(connection.Record(), connection.Script().sessionText.c_str());
        connection.SetSession(session);
        run.filtered = session != nullptr;
    }
    Request(run, 0);
}

void HttpFilterDriver::Request(Run& run, size_t exchange) {
    HttpConnection& connection = run.connection;
    connection.BeginExchange(exchange);
    // If requestHeaders answers 0, no response step is posted; the connection goes on through
    // AfterResponse once the filter ends or aborts the response.
    bool passed = true;
    if (run.filtered && filter_.requestHeaders != nullptr) {
        passed = filter_.requestHeaders(connection.Record(), 0, 0, 0) != 0;
    }
    if (run.filtered && filter_.requestData != nullptr) {
        // The body pieces are handed over even when the filter kept the request, and the answers
        // are not looked at.
        for (const std::string& piece : connection.CurrentExchange().requestBody) {
            filter_.requestData(connection.Record(), reinterpret_cast<uintptr_t>(piece.data()),
                                piece.size());
        }
    }
    // A request the filter kept is answered by the filter; the server is never asked.
    if (passed && !connection.ResponseFinished()) {
        Post(run, &HttpFilterDriver::ResponseHead);
    }
}

void HttpFilterDriver::ResponseHead(Run& run) {
    HttpConnection& connection = run.connection;
    // Comes before the callback so that the filter can read the response headers from within it.
    connection.ResponseArrived();
    const HttpExchange& exchange = connection.CurrentExchange();
    bool passed = true;
    if (run.filtered && filter_.responseHeaders != nullptr) {
        passed =
            filter_.responseHeaders(connection.Record(), exchange.status,
                                    reinterpret_cast<uintptr_t>(exchange.bodyWithHeaders.data()),
                                    exchange.bodyWithHeaders.size()) != 0;
    }
    if (passed) {
        PassOn(run, exchange.bodyWithHeaders);
    }
    // Posted even when the filter held the head back, as it still has to be given the body.
    run.connection.Executor().Post([this, &run] { Chunk(run, 0); });
}

void HttpFilterDriver::Chunk(Run& run, size_t chunk) {
    HttpConnection& connection = run.connection;
    const HttpExchange& exchange = connection.CurrentExchange();
    // The order matters: ChunkAllowedOrParked parks the chunk as a side effect, so it is asked
    // only while the response is still open.
    if (run.closed || connection.ResponseFinished() || !connection.ChunkAllowedOrParked(chunk)) {
        return;
    }
    // With a value of 2, chunks 0 and 1 are handed over and the client leaves in place of chunk 2.
    // An unset value matches no chunk.
    if (exchange.clientGoneAfterChunks == chunk) {
        Close(run);
        return;
    }
    // The index just past the last chunk stands for the end, so an empty body ends at chunk 0.
    if (chunk == exchange.responseBody.size()) {
        EndOfBody(run);
        return;
    }
    const std::string& piece = exchange.responseBody[chunk];
    const bool passed =
        !run.filtered || filter_.responseData == nullptr ||
        filter_.responseData(connection.Record(), BytesOf(piece), LengthOf(piece)) != 0;
    if (passed) {
        PassOn(run, piece);
    }
    // Posted instead of looped, so that callbacks and a disconnect already queued get their turn
    // between chunks.
    connection.Executor().Post([this, &run, chunk] { Chunk(run, chunk + 1); });
}

void HttpFilterDriver::EndOfBody(Run& run) {
    HttpConnection& connection = run.connection;
    // Null data of length 0 tells the filter that the body is over. If it answers 0, ending the
    // response is left to the filter.
    const bool passed = !run.filtered || filter_.responseData == nullptr ||
                        filter_.responseData(connection.Record(), nullptr, 0) != 0;
    if (passed && !connection.ResponseFinished()) {
        // Sends the head if nothing has done so yet, for SendData refuses even the end before a
        // head.
        PassOn(run, {});
        connection.SendData(nullptr, 0, false);
    }
}

void HttpFilterDriver::PassOn(Run& run, const std::string& bytes) {
    HttpConnection& connection = run.connection;
    if (!connection.HeadSent()) {
        connection.SendResponse(connection.CurrentExchange().status, nullptr, 0, false);
    }
    // An empty piece must be skipped, because a send of length 0 would end the body.
    if (!bytes.empty()) {
        connection.SendData(BytesOf(bytes), LengthOf(bytes), false);
    }
}

void HttpFilterDriver::AfterResponse(Run& run) {
    HttpConnection& connection = run.connection;
    const size_t next = connection.CurrentIndex() + 1;
    if (run.closed) {
        return;
    }
    // With two exchanges, finishing index 0 gives next 1 and a new request; finishing index 1
    // gives next 2, the size, and closes. An abort closes at once, whatever exchanges remain.
    if (connection.Aborted() || next == connection.Script().exchanges.size()) {
        Close(run);
        return;
    }
    Request(run, next);
}

void HttpFilterDriver::Close(Run& run) {
    if (run.closed) {
        return;
    }
    // Set before the callbacks, so if the filter aborts inside one, the AfterResponse this posts
    // can't start another exchange.
    run.closed = true;
    HttpConnection& connection = run.connection;
    if (run.filtered) {
        if (filter_.close != nullptr) {
            filter_.close(connection.Record());
        }
        if (filter_.sessionEnd != nullptr) {
            filter_.sessionEnd(connection.Session());
        }
    }
    // Comes last, so that waiters wake only after the filter has had its callbacks, and its calls
    // within them are not refused as made on a closed connection.
    connection.MarkClosed();
}

}  // namespace qnd
