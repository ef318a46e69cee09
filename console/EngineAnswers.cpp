/*
 * Requests wait in a queue in sending order, and an arriving answer closes the first one in it
 * that expects its code. Results of waited requests move to a map keyed by request number, where
 * Wait finds and removes them. One mutex guards the queue, the map and the end flag, and each
 * change that can end a wait notifies the condition variable after the mutex is released.
 */
#include "console/EngineAnswers.h"

#include <algorithm>

#include "platform/ui/WindowSend.h"

namespace qnd {
namespace {

// How often a waiting thread takes what was sent to its windows meanwhile.
constexpr std::chrono::milliseconds kSentMessageCheck{1};

}  // namespace

uint64_t EngineAnswers::Open(uint16_t answerCode, bool waited) {
    const std::lock_guard lock(mutex_);
    open_.push_back({answerCode, ++lastNumber_, waited});
    return lastNumber_;
}

EngineAnswers::Ticket EngineAnswers::Expect(uint16_t answerCode) {
    return {Open(answerCode, true)};
}

void EngineAnswers::Sent(uint16_t answerCode) {
    Open(answerCode, false);
}

void EngineAnswers::Close(const Request& request, std::optional<uint32_t> answer) {
    // Nothing is stored for a request without a waiter, since no Wait would ever erase the entry.
    if (request.waited) {
        closed_[request.number] = answer;
    }
}

void EngineAnswers::Arrived(uint16_t code, uint32_t value) {
    {
        const std::lock_guard lock(mutex_);
        const auto answered = std::ranges::find_if(
            open_, [code](const Request& request) { return request.answerCode == code; });
        if (answered == open_.end()) {
            return;  // an answer to no open request
        }
        // With 4, 1, 4 open, an arriving 1 closes the first 4 without an answer, gives its value
        // to the 1 and leaves the last 4 open.
        for (auto lost = open_.begin(); lost != answered; ++lost) {
            Close(*lost, std::nullopt);
        }
        Close(*answered, value);
        open_.erase(open_.begin(), answered + 1);
    }
    changed_.notify_all();
}

std::optional<uint32_t> EngineAnswers::Wait(const Ticket& ticket,
                                            std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto over = [this, &ticket] { return ended_ || closed_.contains(ticket.number); };
    std::unique_lock lock(mutex_);
    while (!over() && std::chrono::steady_clock::now() < deadline) {
        // The mutex must be free during delivery: a window procedure run by it may open a request,
        // and the data thread must be able to record answers.
        lock.unlock();
        DeliverSentMessages();
        lock.lock();
        changed_.wait_until(
            lock, std::min(deadline, std::chrono::steady_clock::now() + kSentMessageCheck), over);
    }
    // Looked up even after End or the deadline, so an answer already recorded is still returned.
    const auto closed = closed_.find(ticket.number);
    if (closed == closed_.end()) {
        // Still open: its answer, when it comes, closes it and is dropped.
        for (Request& request : open_) {
            request.waited = request.waited && request.number != ticket.number;
        }
        return std::nullopt;
    }
    const std::optional<uint32_t> answer = closed->second;
    closed_.erase(closed);
    return answer;
}

void EngineAnswers::Restart() {
    {
        const std::lock_guard lock(mutex_);
        for (const Request& request : open_) {
            Close(request, std::nullopt);
        }
        open_.clear();
    }
    changed_.notify_all();
}

void EngineAnswers::End() {
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

}  // namespace qnd
