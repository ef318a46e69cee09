/*
 * Stamps each ended key with a rising sequence number and drops the oldest ends beyond the
 * capacity.
 */
#include "scanner/EndedSessionKeys.h"

namespace qnd {

void EndedSessionKeys::Add(uint32_t key) {
    const uint64_t sequence = nextSequence_++;
    endedAt_[key] = sequence;
    order_.emplace_back(key, sequence);
    // The capacity counts ends, not distinct keys. With capacity 2, adding 5, 5 and 6 drops the
    // first 5, but its sequence 0 differs from the stored 1, so key 5 stays.
    while (order_.size() > capacity_) {
        const auto [oldest, at] = order_.front();
        order_.pop_front();
        // A key that ended again later stays.
        if (const auto found = endedAt_.find(oldest);
            found != endedAt_.end() && found->second == at) {
            endedAt_.erase(found);
        }
    }
}

}  // namespace qnd
