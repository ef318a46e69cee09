// What a fake keeps of the calls made into it, safe to add to from any thread.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace qnd {

template <class Item>
class RecordedList {
  public:
    void Add(Item item) {
        const std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    std::vector<Item> All() const {
        const std::lock_guard lock(mutex_);
        return items_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Item> items_;
};

}  // namespace qnd
