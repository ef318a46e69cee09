#include "platform/ui/WindowSend.h"

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/ui/WindowMessageQueue.h"

namespace qnd {
namespace {

// Outside the 16-bit range of window messages, so no window ever sees it.
constexpr uint32_t kSentMessageCarrier = 0x80000001;

// Shared by the waiting sender and the queue that delivers or discards the message.
class SentMessage {
  public:
    SentMessage(uint32_t message, uintptr_t first, intptr_t second,
                const std::function<void()>* task)
        : message_(message), first_(first), second_(second), task_(task) {}

    // On the window's thread: false when the sender withdrew the message.
    bool Take() {
        const std::lock_guard lock(mutex_);
        if (stage_ == Stage::kWithdrawn) {
            return false;
        }
        stage_ = Stage::kDelivering;
        return true;
    }

    // Runs the task, or gives the message to the window; the window may be gone afterwards.
    intptr_t Deliver(Window& window) const {
        if (task_ != nullptr) {
            (*task_)();
            return 0;
        }
        return window.OnMessage(message_, first_, second_);
    }

    void Answer(bool answered, intptr_t result) {
        const std::lock_guard lock(mutex_);
        stage_ = Stage::kDone;
        answered_ = answered;
        result_ = result;
        changed_.notify_all();
    }

    // True, with the answer, when the window answered. Withdraws the message when its thread
    // has not taken it within the time-out.
    bool Await(std::chrono::milliseconds timeout, intptr_t& result) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, timeout, [this] { return stage_ != Stage::kQueued; })) {
            stage_ = Stage::kWithdrawn;
            return false;
        }
        changed_.wait(lock, [this] { return stage_ == Stage::kDone; });
        result = result_;
        return answered_;
    }

  private:
    enum class Stage { kQueued, kDelivering, kDone, kWithdrawn };

    const uint32_t message_;
    const uintptr_t first_;
    const intptr_t second_;
    const std::function<void()>* const task_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Stage stage_ = Stage::kQueued;
    bool answered_ = false;
    intptr_t result_ = 0;
};

using SentReference = std::shared_ptr<SentMessage>;

// The carrier's second parameter owns one reference to the shared message.
std::unique_ptr<SentReference> TakeCarried(intptr_t second) {
    return std::unique_ptr<SentReference>(reinterpret_cast<SentReference*>(second));
}

void DiscardSent(uintptr_t, intptr_t second) {
    (*TakeCarried(second))->Answer(false, 0);
}

// Queues the message for the window's thread and waits for it there, bounded.
bool SendThroughQueue(WindowHandle window, uint32_t message, uintptr_t first, intptr_t second,
                      const std::function<void()>* task, std::chrono::milliseconds timeout,
                      intptr_t& result) {
    const auto sent = std::make_shared<SentMessage>(message, first, second, task);
    auto carried = std::make_unique<SentReference>(sent);
    if (!PostWindowMessage(window, kSentMessageCarrier, 0,
                           reinterpret_cast<intptr_t>(carried.get()), DiscardSent)) {
        return false;
    }
    carried.release();  // the queue answers through it now
    if (sent->Await(timeout, result)) {
        return true;
    }
    std::fprintf(stderr, "window system: message 0x%x to window %zu not answered within %lld ms\n",
                 task == nullptr ? message : kSentMessageCarrier, static_cast<size_t>(window),
                 static_cast<long long>(timeout.count()));
    return false;
}

}  // namespace

bool SendWindowMessageTimeout(WindowHandle window, uint32_t message, uintptr_t first,
                              intptr_t second, std::chrono::milliseconds timeout,
                              intptr_t& result) {
    {
        const WindowDelivery local(window);
        if (local.Target() != nullptr) {
            result = local.Target()->OnMessage(message, first, second);
            return true;
        }
    }
    return SendThroughQueue(window, message, first, second, nullptr, timeout, result);
}

intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t first,
                           intptr_t second) {
    intptr_t result = 0;
    return SendWindowMessageTimeout(window, message, first, second, kSendTimeout, result) ? result
                                                                                          : 0;
}

bool RunOnWindowThread(WindowHandle window, const std::function<void()>& task,
                       std::chrono::milliseconds timeout) {
    if (FindWindowOfThisThread(window) != nullptr) {
        task();
        return true;
    }
    intptr_t ignored = 0;
    return SendThroughQueue(window, 0, 0, 0, &task, timeout, ignored);
}

size_t DeliverSentMessages() {
    const std::shared_ptr<WindowMessageQueue> queue = WindowMessageQueue::ForThisThread();
    size_t delivered = 0;
    while (const std::optional<PostedMessage> sent = queue->PopFirst(
               [](const PostedMessage& queued) { return queued.message == kSentMessageCarrier; })) {
        delivered += DeliverPostedMessage(*sent) ? 1 : 0;
    }
    return delivered;
}

void DeliverQueuedMessage(Window& window, uint32_t message, uintptr_t first, intptr_t second) {
    if (message != kSentMessageCarrier) {
        window.OnMessage(message, first, second);
        return;
    }
    const std::unique_ptr<SentReference> carried = TakeCarried(second);
    SentMessage& sent = **carried;
    if (!sent.Take()) {
        return;
    }
    intptr_t result = 0;
    try {
        result = sent.Deliver(window);
    } catch (...) {
        sent.Answer(false, 0);
        throw;
    }
    sent.Answer(true, result);
}

}  // namespace qnd
