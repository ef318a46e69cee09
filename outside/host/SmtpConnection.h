// The stand-in host's SMTP session: plays the SMTP server's side of one connection through the
// filter registered with the SMTP filter host, each step on the connection's own serial
// executor, and keeps how every message was answered. The connection's properties are preset on
// the host fake under Record(); property 0 (the session) is preset here.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "framework/host/FilterConnectionRecord.h"
#include "framework/host/MailFilterHost.h"
#include "outside/host/SerialExecutor.h"

namespace qnd {

class SMTPFilterHostFake;

enum class MessageAnswer {
    // The message callback let the host take the message itself.
    Passed,
    Accepted,
    Rejected,
};

class SmtpConnection {
  public:
    static constexpr uint32_t kSessionTag = 0x00030000;
    // What the request-callback entry answers when it does not take the request.
    static constexpr int32_t kRequestRefused = 1;
    static constexpr std::chrono::milliseconds kDefaultWait{10000};

    // Attaches itself to the host, whose filter registered last it drives.
    SmtpConnection(SMTPFilterHostFake& host, uint32_t number);
    // Drops what has not run and detaches.
    ~SmtpConnection();
    SmtpConnection(const SmtpConnection&) = delete;
    SmtpConnection& operator=(const SmtpConnection&) = delete;

    FilterConnection Record() { return &record_; }
    FilterSession Session() const;

    // The host's steps, each posted to the executor; the calls return at once.
    void Start(std::u16string sessionText);
    void ServerResponse();
    void Message();
    void Cancel();
    // Session end, once.
    void End();
    bool WaitIdle(std::chrono::milliseconds timeout = kDefaultWait) const {
        return executor_.WaitIdle(timeout);
    }

    // The entries: the answer to the current message, and a continuation run later on the
    // executor (0: accepted).
    void Answer(MessageAnswer answer);
    int32_t RequestCallback(MailFilterContinuation callback, void* argument);

    std::vector<MessageAnswer> Answers() const;
    // The answers that came from another thread than the connection's.
    size_t AnswersOffTheConnectionThread() const;
    // False when the time ran out before that many messages were answered.
    bool WaitAnswers(size_t count, std::chrono::milliseconds timeout = kDefaultWait) const;

  private:
    void Post(void (SmtpConnection::*step)());
    void RunStart();
    void RunServerResponse();
    void RunMessage();
    void RunCancel();
    void RunEnd();

    SMTPFilterHostFake& host_;
    FilterConnectionRecord record_{};
    std::u16string sessionText_;
    // Touched only on the executor.
    bool ended_ = false;
    mutable std::mutex mutex_;
    mutable std::condition_variable answered_;
    std::vector<MessageAnswer> answers_;
    size_t answersOffThread_ = 0;
    // Last: its thread runs steps that use everything above.
    SerialExecutor executor_;
};

}  // namespace qnd
