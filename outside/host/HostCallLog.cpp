#include "outside/host/HostCallLog.h"

#include <algorithm>

namespace qnd {

void HostCallLog::Record(std::string entry, std::vector<std::u16string> texts) {
    const std::lock_guard lock(mutex_);
    calls_.push_back({std::move(entry), std::move(texts)});
}

std::vector<HostCall> HostCallLog::Calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

size_t HostCallLog::Count(const std::string& entry) const {
    const std::lock_guard lock(mutex_);
    return std::count_if(calls_.begin(), calls_.end(),
                         [&entry](const HostCall& call) { return call.entry == entry; });
}

}  // namespace qnd
