/*
 * Implements a small filter whose callbacks pass a response on, abort it, or hold its body and
 * send it later, depending on the mode set by Reset. A Session is made at session start, found
 * again through the connection in the later callbacks, and freed at session end. In the holding
 * modes ResponseData gathers the body and, at its end, asks the host for Release or Drip, which
 * sends it. CallGuard wraps the callbacks that get a connection with a session, and puts its
 * findings into the shared instance for the tests to read.
 */
#include "tests/outside/host/TinyHttpFilter.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "framework/host/FilterConnectionRecord.h"
#include "framework/host/FilterProperties.h"
#include "framework/host/HTTPFilterHost.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/HttpConnection.h"
#include "platform/TickCount.h"

namespace qnd::test {
namespace {

// The tiny filter plays no failures of its own: it does not look at what its sends answer.

// Set while this thread is inside a request for a callback.
thread_local bool requesting = false;

// Belongs to one connection, from SessionStart to SessionEnd. The bytes of held before released
// have been handed to SendData, so released never passes held.size(). busy is atomic because it
// has to catch callbacks that come in on two threads at once.
struct Session {
    uint32_t number;
    std::atomic<bool> busy{false};
    std::string held;
    size_t released = 0;
    bool headSent = false;
};

// Needs a connection whose session start returned a session, as the pointer is followed without a
// check.
Session& SessionOf(FilterConnection connection) {
    return *static_cast<Session*>(SessionOfConnection(connection));
}

// Notes the call and checks it runs on the connection's executor, alone.
class CallGuard {
  public:
    CallGuard(FilterConnection connection, const std::string& call)
        : session_(SessionOf(connection)) {
        TinyHttpFilter& filter = TinyHttpFilter::Instance();
        HttpConnection* const opened = HTTPFilterHostFake::Current().Find(connection);
        // A connection the host fake does not know counts as off the executor too.
        if (opened == nullptr || !opened->Executor().IsCurrentThread()) {
            ++filter.offExecutor;
        }
        // The exchange returns the old value, so true means another guard of this session is still
        // alive, be it on another thread or further up this one.
        if (session_.busy.exchange(true)) {
            ++filter.overlapping;
        }
        filter.Note(session_.number, call);
    }
    ~CallGuard() { session_.busy = false; }
    Session& session() { return session_; }

  private:
    Session& session_;
};

// The requesting flag is up only during the request, so a callback that finds it set was run from
// inside the request. It is per thread, so callbacks running elsewhere at that moment do not see
// it.
void AskForCallback(FilterConnection connection, HTTPFilterContinuation callback, uint32_t delay) {
    TinyHttpFilter& filter = TinyHttpFilter::Instance();
    requesting = true;
    const bool accepted = HTTPFilterRequestCallback(connection, callback, 7, &filter, delay);
    requesting = false;
    if (!accepted) {
        filter.Note(SessionOf(connection).number, "refused");
    }
}

// The caller keeps size within what is left of held. released moves on whatever the send answers,
// so a failed piece is skipped, not repeated, and the loop in Release still comes to an end.
void SendHeld(FilterConnection connection, Session& session, size_t size) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(session.held.data()) + session.released;
    session.released += size;
    (void)HTTPFilterHost::SendData(connection, bytes, static_cast<uint32_t>(size));
}

// The order is fixed: header block, head, pieces of up to 4 bytes, then a send of length 0 that
// ends the response. 7 and the filter's address are what AskForCallback passed in.
void QND_HOSTCALL Release(FilterConnection connection, uint32_t argument, void* context) {
    TinyHttpFilter& filter = TinyHttpFilter::Instance();
    if (requesting) {
        ++filter.inline_;
    }
    CallGuard guard(connection, "release");
    if (argument != 7 || context != &filter) {
        filter.Note(guard.session().number, "wrong arguments");
    }
    Session& session = guard.session();
    (void)HTTPFilterHost::WriteText(connection, FilterProperty::kResponseHeaderBlock, u"",
                                    u"X-Filtered: yes\r\n\r\n");
    (void)HTTPFilterHost::SendResponse(connection, 200, nullptr, 0);
    while (session.released < session.held.size()) {
        SendHeld(connection, session, std::min<size_t>(4, session.held.size() - session.released));
    }
    (void)HTTPFilterHost::SendData(connection, nullptr, 0);
}

// Sends one piece per call and asks for itself again. With 25 bytes held it sends 10, 10 and 5,
// and a fourth call ends the response and breaks the chain.
void QND_HOSTCALL Drip(FilterConnection connection, uint32_t, void*) {
    TinyHttpFilter& filter = TinyHttpFilter::Instance();
    if (requesting) {
        ++filter.inline_;
    }
    CallGuard guard(connection, "drip");
    {
        const std::lock_guard lock(filter.mutex);
        filter.callbackTicks.push_back(TickCount());
    }
    Session& session = guard.session();
    // Only an accepted head sets the flag, so a head that failed is tried again at the next drip.
    if (!session.headSent) {
        session.headSent = HTTPFilterHost::SendResponse(connection, 200, nullptr, 0);
    }
    const size_t left = session.held.size() - session.released;
    if (left == 0) {
        (void)HTTPFilterHost::SendData(connection, nullptr, 0);
        return;
    }
    SendHeld(connection, session, std::min<size_t>(10, left));
    AskForCallback(connection, &Drip, 20);
}

uint8_t QND_HOSTCALL Accept() {
    TinyHttpFilter::Instance().Note(0, "accept");
    return 1;
}

// No CallGuard here, since the session it would look up does not exist yet.
FilterSession QND_HOSTCALL SessionStart(FilterConnection connection, const char16_t*) {
    const std::optional<Value> id =
        HTTPFilterHost::ReadProperty(connection, FilterProperty::kSession);
    if (!id) {
        return nullptr;
    }
    auto* session = new Session;
    session->number = id->AsUInt32();
    TinyHttpFilter::Instance().Note(session->number, "session start");
    return session;
}

// Takes the session back from the host and frees it on return, after its number has been noted.
void QND_HOSTCALL SessionEnd(FilterSession session) {
    std::unique_ptr<Session> ended(static_cast<Session*>(session));
    TinyHttpFilter::Instance().Note(ended->number, "session end");
}

uint8_t QND_HOSTCALL RequestHeaders(FilterConnection connection, uintptr_t, uintptr_t, uintptr_t) {
    CallGuard guard(connection, "request headers");
    (void)HTTPFilterHost::WriteText(connection, FilterProperty::kRequestHeader, u"Range",
                                    std::u16string_view(u"", 1));
    return 1;
}

uint8_t QND_HOSTCALL RequestData(FilterConnection connection, uintptr_t, uintptr_t) {
    CallGuard guard(connection, "request data");
    return 1;
}

// Answering 1 lets the host pass its own head on; 0 keeps it back, and the filter must then send
// one itself from Release or Drip. Dripfeed also sends an interim 103 at once.
uint8_t QND_HOSTCALL ResponseHeaders(FilterConnection connection, uintptr_t status, uintptr_t,
                                     uintptr_t) {
    CallGuard guard(connection, "response headers " + std::to_string(status));
    switch (TinyHttpFilter::Instance().mode) {
        case TinyHttpFilter::Mode::kPassThrough:
            return 1;
        case TinyHttpFilter::Mode::kAbortOnHeaders:
            (void)HTTPFilterHost::AbortConnection(connection);
            return 1;
        case TinyHttpFilter::Mode::kDripfeed:
            (void)HTTPFilterHost::WriteText(connection, FilterProperty::kResponseHeaderBlock, u"",
                                            u"Progress: state=RECEIVING\r\n\r\n");
            (void)HTTPFilterHost::SendResponse(connection, 103, nullptr, 0);
            return 0;
        case TinyHttpFilter::Mode::kHoldAndRelease:
            return 0;
    }
    return 1;
}

uint8_t QND_HOSTCALL ResponseData(FilterConnection connection, const uint8_t* data,
                                  uint32_t length) {
    CallGuard guard(connection, length == 0 ? "end of body" : "data " + std::to_string(length));
    TinyHttpFilter& filter = TinyHttpFilter::Instance();
    if (filter.mode == TinyHttpFilter::Mode::kPassThrough) {
        return 1;
    }
    if (length != 0) {
        guard.session().held.append(reinterpret_cast<const char*>(data), length);
        return 0;
    }
    if (filter.mode == TinyHttpFilter::Mode::kDripfeed) {
        AskForCallback(connection, &Drip, 20);
    } else {
        // A delay of 0 lets the release run without the virtual clock being moved.
        AskForCallback(connection, &Release, 0);
    }
    return 0;
}

uint8_t QND_HOSTCALL Close(FilterConnection connection) {
    CallGuard guard(connection, "close");
    return 1;
}

}  // namespace

TinyHttpFilter& TinyHttpFilter::Instance() {
    static TinyHttpFilter filter;
    return filter;
}

HTTPFilterDescriptor& TinyHttpFilter::Descriptor() {
    static HTTPFilterDescriptor descriptor = [] {
        HTTPFilterDescriptor filled{};
        filled.head.size = sizeof filled;
        filled.accept = &Accept;
        filled.sessionStart = &SessionStart;
        filled.sessionEnd = &SessionEnd;
        filled.requestHeaders = &RequestHeaders;
        filled.requestData = &RequestData;
        filled.responseHeaders = &ResponseHeaders;
        filled.responseData = &ResponseData;
        filled.close = &Close;
        return filled;
    }();
    return descriptor;
}

// The callbacks read mode without the lock, so call this while no connection is running.
void TinyHttpFilter::Reset(Mode newMode) {
    const std::lock_guard lock(mutex);
    mode = newMode;
    offExecutor = 0;
    overlapping = 0;
    inline_ = 0;
    callbackTicks.clear();
    calls.clear();
}

std::vector<std::string> TinyHttpFilter::CallsOf(uint32_t connectionNumber) const {
    const std::lock_guard lock(mutex);
    std::vector<std::string> found;
    for (const auto& [number, call] : calls) {
        if (number == connectionNumber) {
            found.push_back(call);
        }
    }
    return found;
}

void TinyHttpFilter::Note(uint32_t connectionNumber, std::string call) {
    const std::lock_guard lock(mutex);
    calls.emplace_back(connectionNumber, std::move(call));
}

}  // namespace qnd::test
