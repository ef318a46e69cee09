/*
 * Routes each call by its connection handle. Opened looks the handle up in the current fake. An
 * open connection first gets the call through NoteCall, which can make it fail, and then carries
 * it out; a handle without one gets a fixed answer or, for properties, that of the shared entries.
 * Failure is told differently by entry: a refused response, send or abort answers 0, a refused
 * property call answers 1.
 */
#include "outside/host/HTTPFilterHostFake.h"

#include "framework/host/HTTPFilterHost.h"
#include "outside/host/HttpConnection.h"

namespace qnd {
namespace {

using Entries = FilterHostEntries<HTTPFilterHostFake>;

HttpConnection* Opened(FilterConnection connection) {
    return HTTPFilterHostFake::Current().Find(connection);
}

void Record(const char* entry, std::vector<std::u16string> texts = {}) {
    // The fake puts its prefix in front, so "SendData" is logged as "HTTPFilterHost::SendData".
    HTTPFilterHostFake::Current().Record(entry, std::move(texts));
}

// The status code is kept with the call.
uint8_t QND_HOSTCALL SendResponse(FilterConnection connection, uint32_t statusCode,
                                  const uint8_t* body, uint32_t length) {
    const std::string code = std::to_string(statusCode);
    // Decimal digits are ASCII, so widening them one by one is enough: 404 becomes u"404".
    Record("SendResponse", {std::u16string(code.begin(), code.end())});
    HttpConnection* const opened = Opened(connection);
    if (opened != nullptr && opened->NoteCall(FilterHostEntry::kSendResponse)) {
        return 0;
    }
    // The short circuit answers 1 for a handle without an open connection and never follows the
    // null pointer.
    return opened == nullptr || opened->SendResponse(statusCode, body, length, true);
}

uint8_t QND_HOSTCALL SendData(FilterConnection connection, const uint8_t* data, uint32_t length) {
    Record("SendData");
    HttpConnection* const opened = Opened(connection);
    if (opened != nullptr && opened->NoteCall(FilterHostEntry::kSendData)) {
        return 0;
    }
    return opened == nullptr || opened->SendData(data, length, true);
}

int32_t QND_HOSTCALL GetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                 Value* value) {
    HttpConnection* const opened = Opened(connection);
    // Decided before anything is recorded, because the shared entry records the call itself and it
    // would otherwise be logged twice.
    if (opened == nullptr) {
        return Entries::GetProperty(connection, id, name, value);
    }
    Record("GetProperty", {FakeInterface::Copied(name)});
    if (opened->NoteCall(FilterHostEntry::kGetProperty, id)) {
        return 1;
    }
    return opened->ReadProperty(id, name, value);
}

int32_t QND_HOSTCALL SetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                 const char16_t* text, uint32_t length) {
    // The shared entry runs first for every handle, so the write is logged and can be listed even
    // when the open connection then refuses it. The length counts char16_t units, so 5 means 10
    // bytes. The result kept here is the answer only when no connection is open.
    const int32_t kept = Entries::SetProperty<char16_t>(connection, id, name, text, length);
    HttpConnection* const opened = Opened(connection);
    if (opened == nullptr) {
        return kept;
    }
    if (opened->NoteCall(FilterHostEntry::kSetProperty, id)) {
        return 1;
    }
    return opened->WriteProperty(id, name, text, length);
}

uint8_t QND_HOSTCALL AbortConnection(FilterConnection connection) {
    Record("AbortConnection");
    HttpConnection* const opened = Opened(connection);
    if (opened != nullptr && opened->NoteCall(FilterHostEntry::kAbortConnection)) {
        return 0;
    }
    return opened == nullptr || opened->Abort();
}

uint32_t QND_HOSTCALL RequestCallback(FilterConnection connection, HTTPFilterContinuation callback,
                                      uint32_t argument, void* context,
                                      uint32_t delayMilliseconds) {
    Record("RequestCallback");
    HttpConnection* const opened = Opened(connection);
    if (opened != nullptr && opened->NoteCall(FilterHostEntry::kRequestCallback)) {
        // A refusal has a value of its own, as 0 is the answer for a handle without an open
        // connection. In that case the callback is logged and then dropped.
        return HttpConnection::kRequestRefused;
    }
    return opened == nullptr
               ? 0
               : opened->RequestCallback(callback, argument, context, delayMilliseconds);
}

}  // namespace

void HTTPFilterHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    // A registration has no connection to be routed by, so the shared entry serves it directly.
    entries[HTTPFilterHost::kRegisterFilter] = EntryOf(&Entries::Register<HTTPFilterDescriptor>);
    entries[HTTPFilterHost::kSendResponse] = EntryOf(&SendResponse);
    entries[HTTPFilterHost::kSendData] = EntryOf(&SendData);
    entries[HTTPFilterHost::kGetProperty] = EntryOf(&GetProperty);
    entries[HTTPFilterHost::kSetProperty] = EntryOf(&SetProperty);
    entries[HTTPFilterHost::kAbortConnection] = EntryOf(&AbortConnection);
    entries[HTTPFilterHost::kRequestCallback] = EntryOf(&RequestCallback);
}

const HTTPFilterDescriptor* HTTPFilterHostFake::Filter() const {
    const std::vector<Registration> registrations = Registrations();
    // The list is a local copy, but the pointer leads to the descriptor that was registered, so it
    // outlives the copy.
    return registrations.empty()
               ? nullptr
               : static_cast<const HTTPFilterDescriptor*>(registrations.back().descriptor);
}

}  // namespace qnd
