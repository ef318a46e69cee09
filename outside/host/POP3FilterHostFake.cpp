/*
 * Answers a POP3 filter's calls into the host. Each entry takes the connection handle, looks up
 * the Pop3Download attached to the current fake under it and passes the call on; a handle without
 * a session gets a default or the shared filter-host answer. The fault plan can fail a call before
 * it reaches the session.
 */
#include "outside/host/POP3FilterHostFake.h"

#include "framework/host/POP3FilterHost.h"
#include "outside/host/Pop3Download.h"

namespace qnd {
namespace {

using Entries = FilterHostEntries<POP3FilterHostFake>;

Pop3Download* Running(FilterConnection connection) {
    return POP3FilterHostFake::Current().Find(connection);
}

// Records the call; true when the fault plan fails it.
bool Failed(const char* entry) {
    return POP3FilterHostFake::Current().RecordCall(entry);
}

uint8_t QND_HOSTCALL SendResponse(FilterConnection connection) {
    if (Failed("SendResponse")) {
        return 0;
    }
    Pop3Download* const download = Running(connection);
    // With no session the answer is 1, as for a response that was sent.
    return download == nullptr || download->SendResponse();
}

uint8_t QND_HOSTCALL SendData(FilterConnection connection, const uint8_t* data, uint32_t length) {
    if (Failed("SendData")) {
        return 0;
    }
    Pop3Download* const download = Running(connection);
    return download == nullptr || download->SendData(data, length);
}

int32_t QND_HOSTCALL GetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                 Value* value) {
    // The lookup comes before the fault check here, because a handle without a session is left
    // wholly to the shared entry; RecordCall is made here for a running session only.
    Pop3Download* const download = Running(connection);
    if (download == nullptr) {
        return Entries::GetProperty(connection, id, name, value);
    }
    if (Failed("GetProperty")) {
        return 1;
    }
    return download->ReadProperty(id, value);
}

// The interface passes the text as any data; its length counts characters.
int32_t QND_HOSTCALL SetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                 const void* data, uint32_t length) {
    // The shared entry runs first for both kinds of handle. If it answers non-zero, that result is
    // returned and the session's response stays as it was; only a 0 lets WriteProperty decide the
    // result.
    const int32_t kept =
        Entries::SetProperty<char16_t, const void*>(connection, id, name, data, length);
    Pop3Download* const download = Running(connection);
    return download == nullptr || kept != 0
               ? kept
               : download->WriteProperty(id, static_cast<const char16_t*>(data), length);
}

int32_t QND_HOSTCALL RequestCallback(FilterConnection connection, MailFilterContinuation callback,
                                     void* context) {
    if (Failed("RequestCallback")) {
        return Pop3Download::kRequestRefused;
    }
    Pop3Download* const download = Running(connection);
    // Without a session the request is answered 0 and the callback is not queued here.
    return download == nullptr ? 0 : download->RequestCallback(callback, context);
}

}  // namespace

void POP3FilterHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    // Slots are assigned by index, which does not grow the vector: it must already hold
    // EntryCount() elements.
    entries[POP3FilterHost::kRegisterFilter] = EntryOf(&Entries::Register<void>);
    entries[POP3FilterHost::kSendResponse] = EntryOf(&SendResponse);
    entries[POP3FilterHost::kSendData] = EntryOf(&SendData);
    entries[POP3FilterHost::kGetProperty] = EntryOf(&GetProperty);
    entries[POP3FilterHost::kSetProperty] = EntryOf(&SetProperty);
    entries[POP3FilterHost::kRequestCallback] = EntryOf(&RequestCallback);
}

const POP3FilterDescriptor* POP3FilterHostFake::Filter() const {
    // The list is a local copy, but the pointer returned is the descriptor address stored in its
    // last element, so it does not dangle when the copy goes.
    const std::vector<Registration> registrations = Registrations();
    return registrations.empty()
               ? nullptr
               : static_cast<const POP3FilterDescriptor*>(registrations.back().descriptor);
}

}  // namespace qnd
