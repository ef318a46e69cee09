/*
 * Keeps the state of one proxied connection and carries out on it what the filter and the host
 * ask. The host's steps choose an exchange and later bring in its response headers, while the
 * entries read and change those headers and send to the client by adding events to the transcript.
 * One mutex guards the exchange state, since the filter may call from other threads than the
 * connection's. A response goes from head to data to end, and ending or aborting it calls the
 * finish handler with the mutex released. Callbacks the filter asks for run later on the
 * connection's executor, directly or by way of the virtual clock.
 */
#include "outside/host/HttpConnection.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qnd {
namespace {

constexpr auto kSettleTimeout = std::chrono::seconds(10);

// The connection whose requested callback this thread is running.
thread_local const HttpConnection* continuing = nullptr;

// Drops the NULs at the end, so a length that counts the terminator gives the same text as one
// that doesn't: "abc\0" with length 4 becomes "abc". NULs inside the text stay, and a null pointer
// gives empty text whatever the length.
std::u16string WrittenText(const char16_t* text, uint32_t length) {
    std::u16string written = text == nullptr ? std::u16string() : std::u16string(text, length);
    while (!written.empty() && written.back() == u'\0') {
        written.pop_back();
    }
    return written;
}

// The host part of an absolute URL.
std::u16string HostOfUrl(const std::u16string& url) {
    const size_t scheme = url.find(u"://");
    const size_t start = scheme == std::u16string::npos ? 0 : scheme + 3;
    const size_t end = url.find_first_of(u":/?#", start);
    return url.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
}

// An absent header gives nullopt rather than empty text, which lets ReadProperty answer failure
// for it.
std::optional<std::u16string> HeaderValue(const HeaderList& headers, const char16_t* name) {
    if (name == nullptr || !headers.Contains(name)) {
        return std::nullopt;
    }
    return headers.GetValues(name);
}

}  // namespace

// filterSendsLeft_ is read from script_, not from the parameter, which has been moved from by
// then; this relies on script_ being declared before it.
HttpConnection::HttpConnection(uint32_t number, HttpConnectionScript script, VirtualClock& clock)
    : number_(number),
      script_(std::move(script)),
      clock_(clock),
      filterSendsLeft_(script_.filterSendsBeforeFailure) {
    record_.hostWord = number;
}

FilterSession HttpConnection::Session() const {
    return SessionOfConnection(const_cast<FilterConnectionRecord*>(&record_));
}

void HttpConnection::SetSession(FilterSession session) {
    std::memcpy(
        reinterpret_cast<unsigned char*>(&record_) + offsetof(FilterConnectionRecord, session),
        &session, sizeof session);
}

// Answers 0 with the value filled in, or 1 with the value left untouched. The script's unreadable
// properties are refused first, even where a value exists.
int32_t HttpConnection::ReadProperty(uint32_t id, const char16_t* name, Value* value) const {
    if (script_.unreadableProperties.count(id) != 0) {
        return 1;
    }
    std::optional<Value> found;
    const std::lock_guard lock(mutex_);
    const HttpExchange& exchange = script_.exchanges.at(exchange_);
    switch (id) {
        case FilterProperty::kSession:
            found = Value::Word(kSessionTag, script_.sessionId.value_or(number_));
            break;
        case FilterProperty::kUser:
            found = script_.user;
            break;
        case FilterProperty::kConnectionText:
            found = Value::String(script_.clientText);
            break;
        case FilterProperty::kUrl:
            found = Value::String(exchange.url);
            break;
        case FilterProperty::kServerName:
            found = Value::String(exchange.site.value_or(HostOfUrl(exchange.url)));
            break;
        case FilterProperty::kRequestHeader:
            if (const auto header = HeaderValue(requestHeaders_, name)) {
                found = Value::String(*header);
            }
            break;
        case FilterProperty::kResponseHeaderBlock:
            // Before ResponseArrived or a written header block there is no response, so the read
            // fails instead of giving an empty block.
            if (responseHeaders_) {
                found = Value::String(responseHeaders_->Build());
            }
            break;
        case FilterProperty::kResponseHeader:
            if (responseHeaders_) {
                if (const auto header = HeaderValue(*responseHeaders_, name)) {
                    found = Value::String(*header);
                }
            }
            break;
        default:
            // A value from the script takes precedence over one written under the same id.
            if (const auto other = script_.otherProperties.find(id);
                other != script_.otherProperties.end()) {
                found = other->second;
            } else if (const auto kept = written_.find(id); kept != written_.end()) {
                found = kept->second;
            }
    }
    if (!found) {
        return 1;
    }
    *value = std::move(*found);
    return 0;
}

int32_t HttpConnection::WriteProperty(uint32_t id, const char16_t* name, const char16_t* text,
                                      uint32_t length) {
    const std::u16string written = WrittenText(text, length);
    const std::lock_guard lock(mutex_);
    switch (id) {
        case FilterProperty::kRequestHeader:
            if (name == nullptr || *name == u'\0') {
                return 1;
            }
            // Writing empty text is how a request header is removed; the transcript entry carries
            // a flag that tells removal from setting.
            if (written.empty()) {
                requestHeaders_.Remove(name);
            } else {
                requestHeaders_.Set(name, written);
            }
            transcript_.AddRequestChange({name, written.empty(), written});
            return 0;
        case FilterProperty::kResponseHeaderBlock: {
            // Parsed into a local list first, so that a malformed block leaves the current
            // response headers as they were.
            HeaderList block;
            if (!block.Parse(written)) {
                return 1;
            }
            responseHeaders_ = std::move(block);
            return 0;
        }
        default:
            written_[id] = Value::String(written);
            return 0;
    }
}

// The caller must hold mutex_. A true answer to the filter uses up one of its allowed sends: with
// filterSendsBeforeFailure at 2, two calls succeed and bring the count to 0, and the third is
// refused. The host's own sends are not counted.
bool HttpConnection::Sendable(bool byFilter) {
    if (ended_ || aborted_ || closed_.IsSet()) {
        return false;
    }
    if (!byFilter || !filterSendsLeft_) {
        return true;
    }
    if (*filterSendsLeft_ == 0) {
        return false;
    }
    --*filterSendsLeft_;
    return true;
}

bool HttpConnection::SendResponse(uint32_t status, const uint8_t* body, uint32_t length,
                                  bool byFilter) {
    const std::lock_guard lock(mutex_);
    if (!Sendable(byFilter)) {
        return false;
    }
    // When the filter answers before the server has, these are the headers it wrote, or an empty
    // list if it wrote none.
    const HeaderList headers = responseHeaders_.value_or(HeaderList());
    // An interim response leaves headSent_ alone, so a 100 can be followed by a 200, whereas a
    // second 200 is refused.
    if (status >= 100 && status < 200) {
        transcript_.Add({ClientEvent::Kind::kInterim, byFilter, status, headers, {}});
        return true;
    }
    if (headSent_) {
        return false;
    }
    headSent_ = true;
    std::string bytes;
    if (body != nullptr) {
        bytes.assign(reinterpret_cast<const char*>(body), length);
    }
    transcript_.Add({ClientEvent::Kind::kHead, byFilter, status, headers, std::move(bytes)});
    return true;
}

bool HttpConnection::SendData(const uint8_t* data, uint32_t length, bool byFilter) {
    {
        const std::lock_guard lock(mutex_);
        // Data needs a head before it. Testing that first keeps data refused for this reason from
        // using up one of the filter's sends.
        if (!headSent_ || !Sendable(byFilter)) {
            return false;
        }
        if (length != 0) {
            std::string bytes;
            // With recording off, the piece is still added but empty, so the transcript keeps the
            // number and order of pieces. Null data with a length stands for that many zero bytes.
            if (script_.bodyBytesRecorded) {
                bytes = data == nullptr ? std::string(length, '\0')
                                        : std::string(reinterpret_cast<const char*>(data), length);
            }
            transcript_.Add({ClientEvent::Kind::kBody, byFilter, 0, {}, std::move(bytes)});
            return true;
        }
        ended_ = true;
        transcript_.Add({ClientEvent::Kind::kEnd, byFilter, 0, {}, {}});
    }
    // Called after the block because FinishResponse takes the same mutex, which is not recursive.
    FinishResponse();
    return true;
}

bool HttpConnection::Abort() {
    bool finishes = false;
    {
        const std::lock_guard lock(mutex_);
        if (aborted_ || closed_.IsSet()) {
            return false;
        }
        aborted_ = true;
        // If the response had already ended, its handler was called then, so the abort is recorded
        // without calling it a second time.
        finishes = !ended_;
        transcript_.Add({ClientEvent::Kind::kAbort, true, 0, {}, {}});
    }
    if (finishes) {
        FinishResponse();
    }
    return true;
}

uint32_t HttpConnection::RequestCallback(HTTPFilterContinuation callback, uint32_t argument,
                                         void* context, uint32_t delayMilliseconds) {
    if (callback == nullptr || Closed()) {
        return kRequestRefused;
    }
    auto run = [this, callback, argument, context] {
        // Marks this thread for the length of the callback, so that NoteCall can tell calls made
        // inside it from others.
        continuing = this;
        callback(Record(), argument, context);
        continuing = nullptr;
    };
    if (delayMilliseconds == 0) {
        return executor_.Post(std::move(run)) ? 0 : kRequestRefused;
    }
    // The clock waits for the callback, so a request the callback makes again is on the clock
    // before time moves on.
    clock_.Schedule(delayMilliseconds, [this, run] {
        // Post refuses if the connection was closed during the delay; the callback then doesn't
        // run, although the request was accepted.
        if (executor_.Post(run)) {
            executor_.WaitIdle(kSettleTimeout);
        }
    });
    return 0;
}

// A fault's call number is found by counting the earlier calls that match it and adding one. For a
// fault on the second kSendData, one such call in calls_ gives 2, and this call fails. Calls that
// failed count too.
bool HttpConnection::NoteCall(FilterHostEntry entry, uint32_t property) {
    const bool onConnectionThread = executor_.IsCurrentThread();
    const std::lock_guard lock(mutex_);
    // This call's number among the calls the fault counts.
    const auto numberFor = [&](const FilterHostFault& fault) {
        const auto counted = [&](const FilterHostCall& call) {
            return call.entry == entry &&
                   (fault.property == FilterHostFault::kAnyProperty || call.property == property) &&
                   !(fault.fromOtherThreads && call.onConnectionThread);
        };
        return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), counted)) + 1;
    };
    const bool failed = std::any_of(script_.faults.begin(), script_.faults.end(),
                                    [&](const FilterHostFault& fault) {
                                        return fault.entry == entry &&
                                               (fault.property == FilterHostFault::kAnyProperty ||
                                                fault.property == property) &&
                                               !(fault.fromOtherThreads && onConnectionThread) &&
                                               fault.call == numberFor(fault);
                                    });
    // Added only after the faults are checked; otherwise this call would be counted twice.
    calls_.push_back({entry, property, onConnectionThread, continuing == this, failed});
    return failed;
}

std::vector<FilterHostCall> HttpConnection::Calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

// Resets what belongs to a single exchange. An abort, the written properties, the filter's
// remaining sends and the noted calls last for the whole connection.
void HttpConnection::BeginExchange(size_t index) {
    const std::lock_guard lock(mutex_);
    exchange_ = index;
    const HttpExchange& exchange = script_.exchanges.at(index);
    requestHeaders_ = exchange.requestHeaders;
    responseHeaders_.reset();
    headSent_ = false;
    ended_ = false;
    chunksAllowed_ = 0;
    parkedChunk_.reset();
}

const HttpExchange& HttpConnection::CurrentExchange() const {
    const std::lock_guard lock(mutex_);
    // The reference stays good after the lock is released, because script_ is const and lives as
    // long as the connection.
    return script_.exchanges.at(exchange_);
}

size_t HttpConnection::CurrentIndex() const {
    const std::lock_guard lock(mutex_);
    return exchange_;
}

void HttpConnection::ResponseArrived() {
    const std::lock_guard lock(mutex_);
    // A copy, so the filter's changes don't reach the script. It replaces any header block written
    // before the response arrived.
    responseHeaders_ = script_.exchanges.at(exchange_).responseHeaders;
}

void HttpConnection::SetOnResponseFinished(std::function<void()> handler) {
    const std::lock_guard lock(mutex_);
    onFinished_ = std::move(handler);
}

bool HttpConnection::HeadSent() const {
    const std::lock_guard lock(mutex_);
    return headSent_;
}

bool HttpConnection::ResponseFinished() const {
    const std::lock_guard lock(mutex_);
    return ended_ || aborted_;
}

bool HttpConnection::Aborted() const {
    const std::lock_guard lock(mutex_);
    return aborted_;
}

void HttpConnection::MarkClosed() {
    // The executor closes first, so a thread woken by closed_ finds it already refusing tasks.
    executor_.Close();
    closed_.Set();
}

bool HttpConnection::Closed() const {
    return closed_.IsSet();
}

void HttpConnection::AllowChunks(size_t count) {
    const std::lock_guard lock(mutex_);
    chunksAllowed_ += count;
}

bool HttpConnection::ChunkAllowedOrParked(size_t chunk) {
    const std::lock_guard lock(mutex_);
    // Chunks are numbered from 0 and the allowance adds up: after AllowChunks(2), chunks 0 and 1
    // pass and chunk 2 is parked.
    if (!script_.exchanges.at(exchange_).pacedBody || chunk < chunksAllowed_) {
        return true;
    }
    parkedChunk_ = chunk;
    return false;
}

std::optional<size_t> HttpConnection::TakeParkedChunk() {
    const std::lock_guard lock(mutex_);
    // Empties the slot as it reads it, so a parked chunk is resumed only once.
    return std::exchange(parkedChunk_, std::nullopt);
}

void HttpConnection::FinishResponse() {
    std::function<void()> handler;
    {
        const std::lock_guard lock(mutex_);
        // Copied under the lock and called without it, so the handler can use this connection
        // without deadlock.
        handler = onFinished_;
    }
    if (handler) {
        handler();
    }
}

}  // namespace qnd
