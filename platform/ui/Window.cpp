/*
 * Maps handles to live windows and their threads' queues in one registry under one mutex, where
 * posting, delivery and destruction meet. A post finds the window's queue and pushes to it; the
 * owning thread later pops the message, holds the window through a WindowDelivery and hands the
 * message on with the registry unlocked. Queue identity stands for thread identity: a window
 * belongs to the calling thread when its entry holds that thread's queue.
 */
#include "platform/ui/Window.h"

#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/ui/WindowFrameState.h"
#include "platform/ui/WindowMessageQueue.h"
#include "platform/ui/WindowSend.h"
#include "platform/ui/WindowTimers.h"

namespace qnd {
namespace {

struct WindowEntry {
    Window* window;
    std::shared_ptr<WindowMessageQueue> queue;
};

// Every live window of the module by handle; handles are never reused.
struct WindowRegistry {
    std::mutex mutex;
    std::map<WindowHandle, WindowEntry> windows;
    // The deliveries running, by window; those to a destroyed window count until they end.
    std::map<WindowHandle, size_t> deliveries;
    std::condition_variable deliveryEnded;
    // Incremented before use, so the first handle is 1 and 0 stays free to mean no window.
    WindowHandle lastHandle = 0;
};

// Never destroyed: a window that a module's static still holds at exit outlives every
// function-local static.
WindowRegistry& Registry() {
    static auto* const registry = new WindowRegistry;
    return *registry;
}

Window* FindWindow(WindowHandle handle) {
    WindowRegistry& registry = Registry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.windows.find(handle);
    return found == registry.windows.end() ? nullptr : found->second.window;
}

}  // namespace

WindowHandle Window::CreateHandle() {
    if (handle_ != 0) {
        return handle_;
    }
    // Set before handle_ becomes non-zero, because Destroy uses queue_ whenever it takes a
    // non-zero handle.
    queue_ = WindowMessageQueue::ForThisThread();
    WindowRegistry& registry = Registry();
    const std::lock_guard lock(registry.mutex);
    const WindowHandle handle = ++registry.lastHandle;
    registry.windows.emplace(handle, WindowEntry{this, queue_});
    handle_ = handle;
    return handle;
}

Window::~Window() {
    Destroy();
}

void Window::Destroy() {
    // The exchange lets one call through; a repeated one, such as the destructor's after an
    // explicit Destroy, gets 0 and returns.
    const WindowHandle handle = handle_.exchange(0);
    if (handle == 0) {
        return;
    }
    {
        WindowRegistry& registry = Registry();
        const std::lock_guard lock(registry.mutex);
        registry.windows.erase(handle);
    }
    // Posts to the handle fail from here on, so this catches every message it was ever given.
    queue_->DiscardFor(handle);
    ForgetWindowFrame(handle);
    ForgetWindowTimers(handle);
}

WindowDelivery::WindowDelivery(WindowHandle handle) : handle_(handle) {
    WindowRegistry& registry = Registry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.windows.find(handle);
    if (found == registry.windows.end() ||
        found->second.queue != WindowMessageQueue::ForThisThread()) {
        return;
    }
    window_ = found->second.window;
    // A missing count starts at 0. A delivery nested in another to the same window raises it to 2,
    // and the entry goes only when both have ended.
    ++registry.deliveries[handle];
}

WindowDelivery::~WindowDelivery() {
    // Without a target nothing was counted, so there is nothing to take back.
    if (window_ == nullptr) {
        return;
    }
    WindowRegistry& registry = Registry();
    {
        const std::lock_guard lock(registry.mutex);
        // Still present even if the window was destroyed during the delivery, since Destroy leaves
        // the counts alone.
        const auto running = registry.deliveries.find(handle_);
        if (--running->second == 0) {
            registry.deliveries.erase(running);
        }
    }
    registry.deliveryEnded.notify_all();
}

bool AwaitWindowDeliveries(WindowHandle window, std::chrono::milliseconds timeout) {
    WindowRegistry& registry = Registry();
    std::unique_lock lock(registry.mutex);
    // A count that reaches 0 is erased, so a missing entry means no delivery is running and the
    // wait ends at once. The condition is shared by all windows, hence the check on each wake-up.
    return registry.deliveryEnded.wait_for(
        lock, timeout, [&registry, window] { return !registry.deliveries.contains(window); });
}

bool IsWindow(WindowHandle window) {
    return window != 0 && FindWindow(window) != nullptr;
}

bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t first, intptr_t second,
                       DiscardPostedMessage discard) {
    WindowRegistry& registry = Registry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.windows.find(window);
    if (found == registry.windows.end()) {
        return false;
    }
    // Queued under the registry lock, so a concurrent Destroy either refuses or discards it.
    found->second.queue->Push({window, message, first, second, discard});
    return true;
}

Window* FindWindowOfThisThread(WindowHandle handle) {
    WindowRegistry& registry = Registry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.windows.find(handle);
    if (found == registry.windows.end() ||
        found->second.queue != WindowMessageQueue::ForThisThread()) {
        return nullptr;
    }
    return found->second.window;
}

std::shared_ptr<WindowMessageQueue> WindowMessageQueue::OfWindow(WindowHandle handle) {
    WindowRegistry& registry = Registry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.windows.find(handle);
    return found == registry.windows.end() ? nullptr : found->second.queue;
}

bool DeliverPostedMessage(const PostedMessage& posted) {
    // Lives until the function returns, so the count covers the whole run of the window's code.
    const WindowDelivery delivery(posted.window);
    if (delivery.Target() == nullptr) {
        posted.Discard();
        return false;
    }
    DeliverQueuedMessage(*delivery.Target(), posted.message, posted.first, posted.second);
    return true;
}

size_t DispatchPostedMessages() {
    const std::shared_ptr<WindowMessageQueue> queue = WindowMessageQueue::ForThisThread();
    size_t delivered = 0;
    // Pops one message per turn, so what a handler posts to this thread is picked up by a later
    // turn. Messages for a window that is gone are discarded and not counted: three popped, one of
    // them discarded, gives 2.
    while (const std::optional<PostedMessage> posted = queue->Pop()) {
        delivered += DeliverPostedMessage(*posted) ? 1 : 0;
    }
    return delivered;
}

bool WaitForPostedMessages(std::chrono::milliseconds timeout) {
    return WindowMessageQueue::ForThisThread()->WaitUntilNotEmpty(timeout);
}

}  // namespace qnd
