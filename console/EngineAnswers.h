// The answers the engine gives the requesting console, one per request and in the order of the
// requests (201 to each 200, 1 to each 0), so the n-th answer of a code is the answer to the
// n-th request. The window thread asks and waits; the link's data thread tells what arrived.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace qnd {

class EngineAnswers {
  public:
    // The request's place among the requests answered by the code.
    struct Ticket {
        uint16_t code;
        uint64_t number;
    };

    // Numbers a request that Wait is called for; taken before it is sent, so that an answer
    // that comes at once counts.
    Ticket Expect(uint16_t code);
    // Numbers a request that nobody waits for.
    void Sent(uint16_t code);
    // An answer of the code; one for which nobody waits any longer is dropped.
    void Arrived(uint16_t code, uint32_t value);
    // The answer to the ticket's request; nothing when it did not come within the time-out,
    // when the link it went over was replaced, or once the answers have ended. The waiting
    // thread goes on taking what other threads send to its windows.
    std::optional<uint32_t> Wait(const Ticket& ticket, std::chrono::milliseconds timeout);
    // A new link to the engine: what was asked over the old one is never answered.
    void Restart();
    // Ends every wait at once, and every later one; the component is stopping.
    void End();

  private:
    struct Requests {
        uint64_t sent = 0;
        uint64_t arrived = 0;
        // Requests up to this number went over a link that is gone.
        uint64_t unanswerable = 0;
        std::set<uint64_t> waiting;
        std::map<uint64_t, uint32_t> answers;
    };

    // The wait is over, with or without an answer. The caller holds the mutex.
    bool Over(const Requests& requests, uint64_t number) const;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<uint16_t, Requests> requests_;
    bool ended_ = false;
};

}  // namespace qnd
