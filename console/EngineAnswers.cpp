#include "console/EngineAnswers.h"

#include <algorithm>

#include "platform/WindowSend.h"

namespace qnd {
namespace {

// How often a waiting thread takes what was sent to its windows meanwhile.
constexpr std::chrono::milliseconds kSentMessageCheck{1};

}  // namespace

EngineAnswers::Ticket EngineAnswers::Expect(uint16_t code) {
    const std::lock_guard lock(mutex_);
    Requests& requests = requests_[code];
    requests.waiting.insert(++requests.sent);
    return {code, requests.sent};
}

void EngineAnswers::Sent(uint16_t code) {
    const std::lock_guard lock(mutex_);
    ++requests_[code].sent;
}

void EngineAnswers::Arrived(uint16_t code, uint32_t value) {
    {
        const std::lock_guard lock(mutex_);
        Requests& requests = requests_[code];
        if (requests.arrived == requests.sent) {
            return;  // an answer to no request of this link
        }
        const uint64_t number = ++requests.arrived;
        if (requests.waiting.contains(number)) {
            requests.answers[number] = value;
        }
    }
    changed_.notify_all();
}

bool EngineAnswers::Over(const Requests& requests, uint64_t number) const {
    return ended_ || number <= requests.unanswerable || requests.answers.contains(number);
}

std::optional<uint32_t> EngineAnswers::Wait(const Ticket& ticket,
                                            std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    Requests& requests = requests_[ticket.code];
    while (!Over(requests, ticket.number) && std::chrono::steady_clock::now() < deadline) {
        lock.unlock();
        DeliverSentMessages();
        lock.lock();
        changed_.wait_until(
            lock, std::min(deadline, std::chrono::steady_clock::now() + kSentMessageCheck),
            [&] { return Over(requests, ticket.number); });
    }
    requests.waiting.erase(ticket.number);
    const auto answer = requests.answers.find(ticket.number);
    if (answer == requests.answers.end()) {
        return std::nullopt;
    }
    const uint32_t value = answer->second;
    requests.answers.erase(answer);
    return value;
}

void EngineAnswers::Restart() {
    {
        const std::lock_guard lock(mutex_);
        for (auto& [code, requests] : requests_) {
            requests.unanswerable = requests.sent;
            requests.arrived = requests.sent;
        }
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
