/*
 * Plays one connection's steps into the callbacks of the registered filter. Start, ServerResponse,
 * Message, Cancel and End only queue a Run method, so these callbacks run one at a time on the
 * executor's thread. Answers may come from other threads, so they are kept under mutex_ and
 * announced through answered_.
 */
#include "outside/host/SmtpConnection.h"

#include <cstring>
#include <utility>

#include "framework/host/FilterProperties.h"
#include "outside/host/SMTPFilterHostFake.h"

namespace qnd {

SmtpConnection::SmtpConnection(SMTPFilterHostFake& host, uint32_t number) : host_(host) {
    record_.hostWord = number;
    // Set before Attach, so the property is there once the host knows the connection.
    host_.PresetProperty(Record(), FilterProperty::kSession, u"", Value::Word(kSessionTag, number));
    host_.Attach(*this);
}

SmtpConnection::~SmtpConnection() {
    // Drops queued steps before detaching; the thread itself is joined later, when executor_ is
    // destroyed.
    executor_.Close();
    host_.Detach(*this);
}

FilterSession SmtpConnection::Session() const {
    return SessionOfConnection(const_cast<FilterConnectionRecord*>(&record_));
}

void SmtpConnection::Start(std::u16string sessionText) {
    // Kept in a member, since RunStart reads it later on the executor's thread.
    sessionText_ = std::move(sessionText);
    Post(&SmtpConnection::RunStart);
}

void SmtpConnection::ServerResponse() {
    Post(&SmtpConnection::RunServerResponse);
}

void SmtpConnection::Message() {
    Post(&SmtpConnection::RunMessage);
}

void SmtpConnection::Cancel() {
    Post(&SmtpConnection::RunCancel);
}

void SmtpConnection::End() {
    Post(&SmtpConnection::RunEnd);
}

void SmtpConnection::Answer(MessageAnswer answer) {
    const bool offThread = !executor_.IsCurrentThread();
    {
        const std::lock_guard lock(mutex_);
        answers_.push_back(answer);
        answersOffThread_ += offThread ? 1 : 0;
    }
    answered_.notify_all();
}

int32_t SmtpConnection::RequestCallback(MailFilterContinuation callback, void* argument) {
    // Refused only once the executor is closed, and then the callback never runs.
    return executor_.Post([this, callback, argument] { callback(Record(), argument); })
               ? 0
               : kRequestRefused;
}

std::vector<MessageAnswer> SmtpConnection::Answers() const {
    const std::lock_guard lock(mutex_);
    return answers_;
}

size_t SmtpConnection::AnswersOffTheConnectionThread() const {
    const std::lock_guard lock(mutex_);
    return answersOffThread_;
}

bool SmtpConnection::WaitAnswers(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Counts every answer since the start, so those given before the wait count too.
    return answered_.wait_for(lock, timeout, [&] { return answers_.size() >= count; });
}

void SmtpConnection::Post(void (SmtpConnection::*step)()) {
    executor_.Post([this, step] { (this->*step)(); });
}

void SmtpConnection::RunStart() {
    const SMTPFilterDescriptor& filter = host_.Filter();
    FilterSession session = nullptr;
    // An accept of 0 skips sessionStart and leaves the session null.
    if (filter.accept() != 0) {
        session = filter.sessionStart(Record(), sessionText_.c_str());
    }
    std::memcpy(
        reinterpret_cast<unsigned char*>(&record_) + offsetof(FilterConnectionRecord, session),
        &session, sizeof session);
}

void SmtpConnection::RunServerResponse() {
    host_.Filter().serverResponse(Record());
}

void SmtpConnection::RunMessage() {
    // A non-zero result is itself the answer; after 0 nothing is recorded until Answer is called.
    if (host_.Filter().message(Record()) != 0) {
        Answer(MessageAnswer::Passed);
    }
}

void SmtpConnection::RunCancel() {
    host_.Filter().cancel(Record());
}

void SmtpConnection::RunEnd() {
    if (std::exchange(ended_, true)) {
        return;
    }
    host_.Filter().sessionEnd(Session());
}

}  // namespace qnd
