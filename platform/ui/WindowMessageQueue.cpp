#include "platform/ui/WindowMessageQueue.h"

#include <algorithm>

namespace qnd {

void PostedMessage::Discard() const {
    if (discard != nullptr) {
        discard(first, second);
    }
}

std::shared_ptr<WindowMessageQueue> WindowMessageQueue::ForThisThread() {
    thread_local const std::shared_ptr<WindowMessageQueue> queue =
        std::make_shared<WindowMessageQueue>();
    return queue;
}

WindowMessageQueue::~WindowMessageQueue() {
    for (const PostedMessage& message : messages_) {
        message.Discard();
    }
}

void WindowMessageQueue::Push(const PostedMessage& message) {
    {
        const std::lock_guard lock(mutex_);
        messages_.push_back(message);
    }
    pushed_.notify_all();
}

bool WindowMessageQueue::WaitUntilNotEmpty(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return pushed_.wait_for(lock, timeout, [this] { return !messages_.empty(); });
}

std::optional<PostedMessage> WindowMessageQueue::Pop() {
    const std::lock_guard lock(mutex_);
    if (messages_.empty()) {
        return std::nullopt;
    }
    const PostedMessage message = messages_.front();
    messages_.pop_front();
    return message;
}

std::optional<PostedMessage> WindowMessageQueue::PopFirst(bool (*matches)(const PostedMessage&)) {
    const std::lock_guard lock(mutex_);
    const auto found = std::ranges::find_if(messages_, matches);
    if (found == messages_.end()) {
        return std::nullopt;
    }
    const PostedMessage message = *found;
    messages_.erase(found);
    return message;
}

void WindowMessageQueue::DiscardFor(WindowHandle window) {
    std::deque<PostedMessage> discarded;
    {
        const std::lock_guard lock(mutex_);
        const auto kept = std::stable_partition(
            messages_.begin(), messages_.end(),
            [window](const PostedMessage& message) { return message.window != window; });
        discarded.assign(kept, messages_.end());
        messages_.erase(kept, messages_.end());
    }
    for (const PostedMessage& message : discarded) {
        message.Discard();
    }
}

}  // namespace qnd
