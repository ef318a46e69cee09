#include "scanner/ScanContinuations.h"

#include <map>
#include <mutex>
#include <utility>

namespace qnd {
namespace ScanContinuations {
namespace {

std::mutex entriesMutex;
std::map<uint32_t, ScanContinuation> entries;
uint32_t lastTicket = 0;

}  // namespace

uint32_t Add(ScanContinuation continuation) {
    const std::lock_guard lock(entriesMutex);
    do {
        ++lastTicket;
    } while (lastTicket == 0 || entries.count(lastTicket) != 0);
    entries.emplace(lastTicket, std::move(continuation));
    return lastTicket;
}

std::optional<ScanContinuation> Take(uint32_t ticket) {
    const std::lock_guard lock(entriesMutex);
    const auto found = entries.find(ticket);
    if (found == entries.end()) {
        return std::nullopt;
    }
    ScanContinuation continuation = std::move(found->second);
    entries.erase(found);
    return continuation;
}

std::vector<ScanContinuation> TakeAllOf(const ScanContext& context) {
    std::vector<ScanContinuation> taken;
    const std::lock_guard lock(entriesMutex);
    for (auto entry = entries.begin(); entry != entries.end();) {
        if (entry->second.Context.Get() == &context) {
            taken.push_back(std::move(entry->second));
            entry = entries.erase(entry);
        } else {
            ++entry;
        }
    }
    return taken;
}

}  // namespace ScanContinuations
}  // namespace qnd
