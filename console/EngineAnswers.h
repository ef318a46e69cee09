// The answers the engine gives the requesting console, one per request and in the order of the
// requests (201 to each 200, 1 to each 0). The window thread asks and waits; the link's data
// thread tells what arrived.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace qnd {

class EngineAnswers {
  public:
    // Taken before the request is sent, so that an answer that comes at once is not missed.
    struct Ticket {
        uint16_t code;
        uint64_t arrivedBefore;
    };

    Ticket Expect(uint16_t code) const;
    void Arrived(uint16_t code, uint32_t value);
    // The value of the latest answer of the ticket's code once one came after the ticket was
    // taken; nothing when none came within the time-out.
    std::optional<uint32_t> Wait(const Ticket& ticket, std::chrono::milliseconds timeout) const;

  private:
    struct Answers {
        uint64_t arrived = 0;
        uint32_t latest = 0;
    };

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<uint16_t, Answers> answers_;
};

}  // namespace qnd
