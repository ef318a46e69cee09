// The stand-in host's record of one proxied HTTP connection: the record the filter is handed,
// the connection's properties, the response as it goes to the client, its own serial executor
// and the transcript. What the filter host's entries do to a connection happens here.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/host/FilterConnectionRecord.h"
#include "framework/host/FilterProperties.h"
#include "framework/host/HTTPFilterHost.h"
#include "outside/host/HttpConnectionScript.h"
#include "outside/host/HttpTranscript.h"
#include "outside/host/SerialExecutor.h"
#include "outside/host/VirtualClock.h"
#include "platform/ManualResetEvent.h"

namespace qnd {

// One call of a filter-host entry on the connection, as the fault plan saw it.
struct FilterHostCall {
    FilterHostEntry entry;
    uint32_t property;  // FilterHostFault::kAnyProperty for the other entries
    bool onConnectionThread;
    bool inContinuation;  // inside a callback the filter asked the host to run later
    bool failed;          // by the fault plan
};

class HttpConnection {
  public:
    // What the request-callback entry answers when it refuses: the connection is closed.
    static constexpr uint32_t kRequestRefused = 6;
    // The tag of the session identifiers the host hands out.
    static constexpr uint32_t kSessionTag = 0x00010000;

    HttpConnection(uint32_t number, HttpConnectionScript script, VirtualClock& clock);
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    FilterConnection Record() { return &record_; }
    uint32_t Number() const { return number_; }
    const HttpConnectionScript& Script() const { return script_; }
    SerialExecutor& Executor() { return executor_; }
    const HttpTranscript& Transcript() const { return transcript_; }
    FilterSession Session() const;
    void SetSession(FilterSession session);

    // The entries. Lengths of texts count characters.
    int32_t ReadProperty(uint32_t id, const char16_t* name, Value* value) const;
    int32_t WriteProperty(uint32_t id, const char16_t* name, const char16_t* text, uint32_t length);
    // An informational status (1xx) goes out as an interim response; any other as the head.
    bool SendResponse(uint32_t status, const uint8_t* body, uint32_t length, bool byFilter);
    // Length 0 ends the body.
    bool SendData(const uint8_t* data, uint32_t length, bool byFilter);
    bool Abort();
    // Runs the callback on the connection's executor once the virtual clock has moved on by the
    // delay (at once for 0), never inside this call; 0 when accepted.
    uint32_t RequestCallback(HTTPFilterContinuation callback, uint32_t argument, void* context,
                             uint32_t delayMilliseconds);

    // Notes the filter's call of the entry with its thread; true when the fault plan fails it.
    bool NoteCall(FilterHostEntry entry, uint32_t property = FilterHostFault::kAnyProperty);
    std::vector<FilterHostCall> Calls() const;

    // The host's steps. An exchange starts with its request; its response arrives later.
    void BeginExchange(size_t index);
    const HttpExchange& CurrentExchange() const;
    size_t CurrentIndex() const;
    void ResponseArrived();
    // Called once per exchange, on whatever thread ends or aborts the response.
    void SetOnResponseFinished(std::function<void()> handler);
    bool HeadSent() const;
    bool ResponseFinished() const;
    bool Aborted() const;
    // Drops what is queued and refuses further requests; wakes the waiters.
    void MarkClosed();
    bool Closed() const;
    bool WaitClosed(std::chrono::milliseconds timeout) const { return closed_.WaitFor(timeout); }

    // Paced bodies: how many further chunks (the end counts as one) may arrive.
    void AllowChunks(size_t count);
    // False when the chunk must wait for the test: it is then kept as the one to resume with.
    bool ChunkAllowedOrParked(size_t chunk);
    std::optional<size_t> TakeParkedChunk();

  private:
    bool Sendable(bool byFilter);
    void FinishResponse();

    FilterConnectionRecord record_{};
    const uint32_t number_;
    const HttpConnectionScript script_;
    VirtualClock& clock_;
    HttpTranscript transcript_;
    ManualResetEvent closed_;

    mutable std::mutex mutex_;
    size_t exchange_ = 0;
    HeaderList requestHeaders_;
    std::optional<HeaderList> responseHeaders_;  // none before the response arrives
    std::map<uint32_t, Value> written_;
    bool headSent_ = false;
    bool ended_ = false;
    bool aborted_ = false;
    std::optional<size_t> filterSendsLeft_;
    std::vector<FilterHostCall> calls_;
    size_t chunksAllowed_ = 0;
    std::optional<size_t> parkedChunk_;
    std::function<void()> onFinished_;

    // Last: its thread may run tasks that use everything above.
    SerialExecutor executor_;
};

}  // namespace qnd
