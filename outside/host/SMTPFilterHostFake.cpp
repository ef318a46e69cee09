#include "outside/host/SMTPFilterHostFake.h"

#include <stdexcept>

#include "framework/host/SMTPFilterHost.h"
#include "outside/host/SmtpConnection.h"

namespace qnd {
namespace {

using Entries = FilterHostEntries<SMTPFilterHostFake>;

template <MessageAnswer answer>
uint8_t QND_HOSTCALL AnswerMessage(FilterConnection connection) {
    SMTPFilterHostFake& host = SMTPFilterHostFake::Current();
    if (host.RecordCall(answer == MessageAnswer::Accepted ? "AcceptMessage" : "RejectMessage")) {
        return 0;
    }
    if (SmtpConnection* const session = host.Find(connection)) {
        session->Answer(answer);
    }
    return 1;
}

int32_t QND_HOSTCALL RequestCallback(FilterConnection connection, MailFilterContinuation callback,
                                     void* argument) {
    SMTPFilterHostFake& host = SMTPFilterHostFake::Current();
    if (host.RecordCall("RequestCallback")) {
        return SmtpConnection::kRequestRefused;
    }
    SmtpConnection* const session = host.Find(connection);
    return session == nullptr ? 0 : session->RequestCallback(callback, argument);
}

}  // namespace

void SMTPFilterHostFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[SMTPFilterHost::kRegisterFilter] = EntryOf(&Entries::Register<void>);
    entries[SMTPFilterHost::kRejectMessage] = EntryOf(&AnswerMessage<MessageAnswer::Rejected>);
    entries[SMTPFilterHost::kAcceptMessage] = EntryOf(&AnswerMessage<MessageAnswer::Accepted>);
    entries[SMTPFilterHost::kGetProperty] = EntryOf(&Entries::GetProperty);
    entries[SMTPFilterHost::kSetProperty] =
        EntryOf(&Entries::SetProperty<unsigned char, const void*>);
    entries[SMTPFilterHost::kRequestCallback] = EntryOf(&RequestCallback);
}

const SMTPFilterDescriptor& SMTPFilterHostFake::Filter() const {
    const std::vector<Registration> registrations = Registrations();
    if (registrations.empty()) {
        throw std::logic_error("no SMTP filter is registered");
    }
    // The cast relies on entry 0, which registers this descriptor type. The reference is to the
    // descriptor itself, so it outlives the local list.
    return *static_cast<const SMTPFilterDescriptor*>(registrations.back().descriptor);
}

}  // namespace qnd
