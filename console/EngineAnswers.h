// The answers the engine gives the requesting console: one per request (1 to each 0, 4 to each
// 3, 201 to each 200), all in the order of the requests, whatever their kind. So an answer
// belongs to the oldest request still open, and the open requests before it that expect
// another kind of answer lost theirs on the way. The window thread asks and waits; the link's
// data thread tells what arrived.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace qnd {

class EngineAnswers {
  public:
    // A request that Wait is called for.
    struct Ticket {
        uint64_t number;
    };

    // A request about to be sent that expects an answer of the code; taken before it is sent,
    // so that an answer that comes at once counts.
    Ticket Expect(uint16_t answerCode);
    // The same for a request that nobody waits for.
    void Sent(uint16_t answerCode);
    // An answer of the code, taken for the oldest open request; one that answers no open
    // request is dropped.
    void Arrived(uint16_t code, uint32_t value);
    // The answer to the ticket's request; nothing when it did not come within the time-out,
    // was lost, went over a link that was replaced, or once the answers have ended. An answer
    // that comes after the time-out still closes its own request. The waiting thread goes on
    // taking what other threads send to its windows.
    std::optional<uint32_t> Wait(const Ticket& ticket, std::chrono::milliseconds timeout);
    // A new link to the engine: what was asked over the old one is never answered.
    void Restart();
    // Ends every wait at once, and every later one; the component is stopping.
    void End();

  private:
    struct Request {
        uint16_t answerCode;
        uint64_t number;
        bool waited;
    };

    uint64_t Open(uint16_t answerCode, bool waited);
    // The request is closed with the answer, or with none. The caller holds the mutex.
    void Close(const Request& request, std::optional<uint32_t> answer);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Request> open_;
    // The closed requests that are waited for, with their answers.
    std::map<uint64_t, std::optional<uint32_t>> closed_;
    uint64_t lastNumber_ = 0;
    bool ended_ = false;
};

}  // namespace qnd
