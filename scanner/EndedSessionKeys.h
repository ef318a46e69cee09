// The keys of the sessions that ended most recently, so that a script holding on to a session
// object cannot bring a context back for a session the filter has already let go. Bounded: the
// oldest key is forgotten once the capacity is reached. Needs its caller to hold the settings
// lock, for writing to change it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

namespace qnd {

class EndedSessionKeys {
  public:
    static constexpr size_t kDefaultCapacity = 65536;

    explicit EndedSessionKeys(size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    void Add(uint32_t key);
    // A new session took the key again.
    void Forget(uint32_t key) { endedAt_.erase(key); }
    bool Contains(uint32_t key) const { return endedAt_.contains(key); }

  private:
    size_t capacity_;
    uint64_t nextSequence_ = 0;
    // The latest end of each key; the order holds every end, the stale ones included.
    std::unordered_map<uint32_t, uint64_t> endedAt_;
    std::deque<std::pair<uint32_t, uint64_t>> order_;
};

}  // namespace qnd
