/*
 * Keeps client events and request header changes in two lists behind one mutex. Writers move an
 * entry in at the end; readers return a copy, or a value worked out under the lock, so a result
 * stays valid while other threads go on adding. Two reads are separate snapshots: an event added
 * between them shows only in the later one.
 */
#include "outside/host/HttpTranscript.h"

#include <algorithm>

#include "platform/TextConversion.h"

namespace qnd {

void HttpTranscript::Add(ClientEvent event) {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

void HttpTranscript::AddRequestChange(RequestHeaderChange change) {
    const std::lock_guard lock(mutex_);
    changes_.push_back(std::move(change));
}

std::vector<ClientEvent> HttpTranscript::Events() const {
    const std::lock_guard lock(mutex_);
    return events_;
}

std::vector<RequestHeaderChange> HttpTranscript::RequestChanges() const {
    const std::lock_guard lock(mutex_);
    return changes_;
}

std::string HttpTranscript::Body() const {
    const std::lock_guard lock(mutex_);
    std::string body;
    for (const ClientEvent& event : events_) {
        // Needs no test of the kind, since an event without bytes adds nothing.
        body += event.bytes;
    }
    return body;
}

std::vector<size_t> HttpTranscript::PieceSizes() const {
    const std::lock_guard lock(mutex_);
    std::vector<size_t> sizes;
    for (const ClientEvent& event : events_) {
        // A body piece counts even when its bytes are empty, a head only when it carries some: a
        // bare head and 8192 bytes give {8192}, a head with 3 bytes before them {3, 8192}.
        if (event.kind == ClientEvent::Kind::kBody ||
            (event.kind == ClientEvent::Kind::kHead && !event.bytes.empty())) {
            sizes.push_back(event.bytes.size());
        }
    }
    return sizes;
}

size_t HttpTranscript::Count(ClientEvent::Kind kind) const {
    const std::lock_guard lock(mutex_);
    return std::count_if(events_.begin(), events_.end(),
                         [kind](const ClientEvent& event) { return event.kind == kind; });
}

std::string HttpTranscript::Describe() const {
    const std::lock_guard lock(mutex_);
    std::string text;
    for (const ClientEvent& event : events_) {
        switch (event.kind) {
            case ClientEvent::Kind::kInterim:
                text += std::to_string(event.status) + " " + WideToUtf8(event.headers.Build());
                break;
            case ClientEvent::Kind::kHead:
                text += "head " + std::to_string(event.status);
                if (!event.bytes.empty()) {
                    text += " with " + std::to_string(event.bytes.size());
                }
                break;
            case ClientEvent::Kind::kBody:
                text += "body " + std::to_string(event.bytes.size());
                break;
            case ClientEvent::Kind::kEnd:
                text += "end";
                break;
            case ClientEvent::Kind::kAbort:
                text += "abort";
                break;
        }
        // Ends the line for each kind alike, so a piece the host passed on reads "body 8192
        // (host)".
        text += event.byFilter ? "\n" : " (host)\n";
    }
    return text;
}

}  // namespace qnd
