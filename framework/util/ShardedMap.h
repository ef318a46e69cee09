// A map kept in parts with a lock each: threads that work on different keys seldom wait for each
// other. A value taken out is handed back to the caller, so that it is destroyed after the lock.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace qnd {

template <typename Key, typename Value, size_t PartCount = 16>
class ShardedMap {
  public:
    // False, with the value untouched, when the key is already there.
    bool Insert(const Key& key, Value&& value) {
        Part& part = PartOf(key);
        const std::lock_guard lock(part.mutex);
        return part.entries.try_emplace(key, std::move(value)).second;
    }

    std::optional<Value> Find(const Key& key) const {
        const Part& part = PartOf(key);
        const std::lock_guard lock(part.mutex);
        const auto found = part.entries.find(key);
        if (found == part.entries.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    std::optional<Value> Take(const Key& key) {
        Part& part = PartOf(key);
        const std::lock_guard lock(part.mutex);
        const auto found = part.entries.find(key);
        if (found == part.entries.end()) {
            return std::nullopt;
        }
        std::optional<Value> taken = std::move(found->second);
        part.entries.erase(found);
        return taken;
    }

    // Every value that the predicate accepts, part by part in key order.
    template <typename Predicate>
    std::vector<Value> TakeIf(Predicate accepts) {
        std::vector<Value> taken;
        for (Part& part : parts_) {
            const std::lock_guard lock(part.mutex);
            for (auto entry = part.entries.begin(); entry != part.entries.end();) {
                if (accepts(entry->second)) {
                    taken.push_back(std::move(entry->second));
                    entry = part.entries.erase(entry);
                } else {
                    ++entry;
                }
            }
        }
        return taken;
    }

    // Visits every value under its part's lock.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const Part& part : parts_) {
            const std::lock_guard lock(part.mutex);
            for (const auto& [key, value] : part.entries) {
                visit(value);
            }
        }
    }

    size_t Size() const {
        size_t size = 0;
        for (const Part& part : parts_) {
            const std::lock_guard lock(part.mutex);
            size += part.entries.size();
        }
        return size;
    }

  private:
    struct Part {
        mutable std::mutex mutex;
        std::map<Key, Value> entries;
    };

    Part& PartOf(const Key& key) { return parts_[std::hash<Key>{}(key) % PartCount]; }
    const Part& PartOf(const Key& key) const { return parts_[std::hash<Key>{}(key) % PartCount]; }

    std::array<Part, PartCount> parts_;
};

}  // namespace qnd
