// One POP3 session played through the filter registered with the POP3 filter host, on a serial
// executor of its own as the host's connection thread: accept and session start, then per
// command the client's command, the server's response and the message that follows it in
// chunks (the next command once the client has the whole message), and at Close the cancel and the
// session end. Everything the client receives, passed on by the host or sent by the filter, is kept
// in order.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/host/FilterConnectionRecord.h"
#include "framework/host/MailFilterHost.h"
#include "framework/host/Value.h"
#include "outside/host/SerialExecutor.h"
#include "platform/ManualResetEvent.h"

namespace qnd {

class POP3FilterHostFake;

struct Pop3Command {
    // What property 200 reads while the command is handled (1 capabilities, 4 retrieve).
    double code = 4;
    // The server's response line(s) as property 300 reads them.
    std::u16string serverResponse = u"+OK\r\n";
    // The message data after the response; none for a command without one.
    std::vector<std::string> messageChunks;
};

struct Pop3SessionScript {
    uint32_t sessionId = 0x3301;
    std::u16string sessionText = u"POP3 session";
    std::u16string clientText = u"127.0.0.1:110";
    std::vector<Pop3Command> commands;
    // Properties whose reads fail.
    std::set<uint32_t> unreadableProperties;
};

class Pop3Download {
  public:
    // What the request-callback entry answers once the session has closed.
    static constexpr int32_t kRequestRefused = 6;
    static constexpr uint32_t kSessionTag = 0x00030000;

    // Attaches to the host and starts the session on its executor; the call returns at once.
    Pop3Download(POP3FilterHostFake& host, Pop3SessionScript script);
    // Closes the session when the test did not, and detaches.
    ~Pop3Download();
    Pop3Download(const Pop3Download&) = delete;
    Pop3Download& operator=(const Pop3Download&) = delete;

    FilterConnection Record() { return &record_; }
    // The client goes away: cancel and session end run next on the executor.
    void Close();
    bool WaitClosed(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        return closed_.WaitFor(timeout);
    }
    // Waits until the session's thread has nothing left to run.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        return executor_.WaitIdle(timeout);
    }
    // Waits until what the client received ends with the text.
    bool WaitReceivedEnd(const std::string& end,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // The bytes the client received, responses in UTF-8.
    std::string Received() const;
    // The commands the filter answered itself.
    size_t FilterAnswers() const;
    // The filter's calls of the entries below, the continuation request aside, that came from
    // another thread than the session's.
    size_t CallsOffTheSessionThread() const { return callsOffThread_.load(); }

    // The entries. Text lengths count characters.
    int32_t ReadProperty(uint32_t id, Value* value) const;
    int32_t WriteProperty(uint32_t id, const char16_t* text, uint32_t length);
    bool SendResponse();
    bool SendData(const uint8_t* data, uint32_t length);
    int32_t RequestCallback(MailFilterContinuation callback, void* context);

  private:
    void NoteThread() const;
    void Start();
    // The command's exchange; the next one follows once the client has what it asked for.
    void RunCommand(size_t index);
    void PostCommand(size_t index);
    void Finish();
    void Receive(const std::string& bytes);

    POP3FilterHostFake& host_;
    const Pop3SessionScript script_;
    FilterConnectionRecord record_{};
    ManualResetEvent closed_;

    mutable std::mutex mutex_;
    mutable std::condition_variable receivedChanged_;
    double command_ = 0;
    std::u16string response_;
    std::string received_;
    size_t filterAnswers_ = 0;
    // The command that waits for the end of the message the client is receiving.
    std::optional<size_t> nextCommand_;
    bool filtered_ = false;
    bool closing_ = false;
    mutable std::atomic<size_t> callsOffThread_ = 0;

    // Last: its thread runs tasks that use everything above.
    SerialExecutor executor_;
};

}  // namespace qnd
