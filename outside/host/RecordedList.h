// What a fake keeps of the calls made into it, safe to add to from any thread. Each thread adds
// to a part of its own, so that recording does not make the component's threads wait for each
// other; the parts are merged in the order of the adds when the list is read. A long run (a fuzz
// target) clears its lists between inputs, so that they hold what one input left.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <utility>
#include <vector>

namespace qnd {

// Never reused, so that a thread's cached part of a list that has gone is never looked up again.
inline std::atomic<uint64_t> nextRecordedListId{1};

template <class Item>
class RecordedList {
  public:
    void Add(Item item) {
        const std::shared_lock adding(clearing_);
        Part& part = PartOfThisThread();
        const std::lock_guard lock(part.mutex);
        part.items.emplace_back(nextOrder_.fetch_add(1), std::move(item));
    }

    std::vector<Item> All() const {
        std::vector<std::pair<uint64_t, Item>> ordered;
        {
            const std::shared_lock reading(clearing_);
            const std::lock_guard lock(mutex_);
            for (const auto& [thread, part] : parts_) {
                const std::lock_guard partLock(part->mutex);
                ordered.insert(ordered.end(), part->items.begin(), part->items.end());
            }
        }
        std::ranges::sort(ordered, {}, &std::pair<uint64_t, Item>::first);
        std::vector<Item> items;
        items.reserve(ordered.size());
        for (auto& [order, item] : ordered) {
            items.push_back(std::move(item));
        }
        return items;
    }

    // Forgets every item and every thread's part; the threads' cached parts are never found again.
    void Clear() {
        const std::unique_lock clear(clearing_);
        const std::lock_guard lock(mutex_);
        parts_.clear();
        id_ = nextRecordedListId.fetch_add(1);
    }

  private:
    struct Part {
        std::mutex mutex;  // taken by its own thread and by readers of the list only
        std::vector<std::pair<uint64_t, Item>> items;
    };

    // The thread's cache is plain data, so it still works in destructors that run after the
    // thread's own objects are gone; a miss finds the thread's part in the list.
    Part& PartOfThisThread() {
        struct Cached {
            uint64_t id;
            Part* part;
        };
        thread_local Cached cached[8];
        thread_local size_t nextSlot = 0;
        for (const Cached& entry : cached) {
            if (entry.id == id_) {
                return *entry.part;
            }
        }
        Part* part = nullptr;
        {
            const std::lock_guard lock(mutex_);
            std::unique_ptr<Part>& owned = parts_[std::this_thread::get_id()];
            if (!owned) {
                owned = std::make_unique<Part>();
            }
            part = owned.get();
        }
        cached[nextSlot++ % std::size(cached)] = {id_, part};
        return *part;
    }

    // Changed only while clearing_ is held alone.
    uint64_t id_ = nextRecordedListId.fetch_add(1);
    std::atomic<uint64_t> nextOrder_{0};
    // Held shared by every add and read, alone by a clear, so that no part goes while in use.
    mutable std::shared_mutex clearing_;
    mutable std::mutex mutex_;  // guards the list of parts
    std::map<std::thread::id, std::unique_ptr<Part>> parts_;
};

}  // namespace qnd
