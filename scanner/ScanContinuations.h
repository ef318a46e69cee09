// Work a context has asked the host to run later on the connection's thread (a scan's decision,
// the next dripfeed piece). The host gets a ticket, not the context: a host that never runs an
// accepted request (the connection closed first) leaves an entry that the session's end takes
// back, and a ticket that comes back after that finds nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scanner/ScanContext.h"
#include "scanner/ScanJob.h"

namespace qnd {

struct ScanContinuation {
    ScanContextRef Context;
    // The context's transfer it belongs to.
    uint64_t Transfer = 0;
    // The dripfeed's scan.
    uint32_t ScanId = 0;
    // The decision's scan result.
    ScanOutcome Outcome;
};

namespace ScanContinuations {

// The entry's ticket, never 0.
uint32_t Add(ScanContinuation continuation);
// The entry, once: nothing when it was taken before.
std::optional<ScanContinuation> Take(uint32_t ticket);
// Every entry of the context.
std::vector<ScanContinuation> TakeAllOf(const ScanContext& context);

// A ticket carried by the pointer argument of the mail filter hosts' continuations.
inline void* AsArgument(uint32_t ticket) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(ticket));
}
inline uint32_t TicketOf(void* argument) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(argument));
}

}  // namespace ScanContinuations
}  // namespace qnd
