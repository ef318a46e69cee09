/*
 * Counts the answers per message code, so that a caller can wait for one newer than its ticket.
 * Expect notes the count, Arrived raises it, and Wait compares the two under the same mutex.
 */
#include "console/EngineAnswers.h"

namespace qnd {

EngineAnswers::Ticket EngineAnswers::Expect(uint16_t code) const {
    const std::lock_guard lock(mutex_);
    const auto found = answers_.find(code);
    return {code, found == answers_.end() ? 0 : found->second.arrived};
}

void EngineAnswers::Arrived(uint16_t code, uint32_t value) {
    {
        const std::lock_guard lock(mutex_);
        Answers& answers = answers_[code];
        ++answers.arrived;
        answers.latest = value;
    }
    // Wakes every waiter, since waiters for different codes share one condition variable.
    changed_.notify_all();
}

std::optional<uint32_t> EngineAnswers::Wait(const Ticket& ticket,
                                            std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // With a ticket taken at count 4, the fifth arrival satisfies this, even if it came before
    // Wait was called.
    const auto came = [&] {
        const auto found = answers_.find(ticket.code);
        return found != answers_.end() && found->second.arrived > ticket.arrivedBefore;
    };
    if (!changed_.wait_for(lock, timeout, came)) {
        return std::nullopt;
    }
    return answers_.at(ticket.code).latest;
}

}  // namespace qnd
