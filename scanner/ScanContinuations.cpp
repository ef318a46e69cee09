#include "scanner/ScanContinuations.h"

#include <atomic>
#include <utility>

#include "framework/util/ShardedMap.h"

namespace qnd {
namespace ScanContinuations {
namespace {

// Every connection and engine thread passes through here, hence the parts.
ShardedMap<uint32_t, ScanContinuation> entries;
std::atomic<uint32_t> lastTicket{0};

}  // namespace

// A ticket still in use after the count wrapped is skipped.
uint32_t Add(ScanContinuation continuation) {
    for (;;) {
        const uint32_t ticket = ++lastTicket;
        if (ticket != 0 && entries.Insert(ticket, std::move(continuation))) {
            return ticket;
        }
    }
}

std::optional<ScanContinuation> Take(uint32_t ticket) {
    return entries.Take(ticket);
}

std::vector<ScanContinuation> TakeAllOf(const ScanContext& context) {
    return entries.TakeIf([&](const ScanContinuation& continuation) {
        return continuation.Context.Get() == &context;
    });
}

}  // namespace ScanContinuations
}  // namespace qnd
