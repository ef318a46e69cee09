#include "platform/WindowSend.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace qnd {
namespace {

// Outside the 16-bit range of window messages, so no window ever sees it.
constexpr uint32_t kSentMessageCarrier = 0x80000001;

// Shared by the waiting sender and the queue that delivers or discards the message.
struct SentMessage {
    uint32_t message;
    uintptr_t first;
    intptr_t second;
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    intptr_t result = 0;

    void Answer(intptr_t value) {
        const std::lock_guard lock(mutex);
        result = value;
        done = true;
        answered.notify_all();
    }
};

using SentReference = std::shared_ptr<SentMessage>;

// The carrier's second parameter owns one reference to the shared message.
std::unique_ptr<SentReference> TakeCarried(intptr_t second) {
    return std::unique_ptr<SentReference>(reinterpret_cast<SentReference*>(second));
}

void DiscardSent(uintptr_t, intptr_t second) {
    (*TakeCarried(second))->Answer(0);
}

}  // namespace

intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t first,
                           intptr_t second) {
    if (Window* const local = FindWindowOfThisThread(window)) {
        return local->OnMessage(message, first, second);
    }
    const auto sent = std::make_shared<SentMessage>();
    sent->message = message;
    sent->first = first;
    sent->second = second;
    auto carried = std::make_unique<SentReference>(sent);
    if (!PostWindowMessage(window, kSentMessageCarrier, 0,
                           reinterpret_cast<intptr_t>(carried.get()), DiscardSent)) {
        return 0;
    }
    carried.release();  // the queue answers through it now
    std::unique_lock lock(sent->mutex);
    sent->answered.wait(lock, [&sent] { return sent->done; });
    return sent->result;
}

void DeliverQueuedMessage(Window& window, uint32_t message, uintptr_t first, intptr_t second) {
    if (message != kSentMessageCarrier) {
        window.OnMessage(message, first, second);
        return;
    }
    const std::unique_ptr<SentReference> carried = TakeCarried(second);
    SentMessage& sent = **carried;
    intptr_t result = 0;
    try {
        result = window.OnMessage(sent.message, sent.first, sent.second);
    } catch (...) {
        sent.Answer(0);
        throw;
    }
    sent.Answer(result);
}

}  // namespace qnd
