#include "outside/host/HostCallLog.h"

#include <algorithm>

#include "outside/host/HostThread.h"

namespace qnd {

void HostCallLog::Record(std::string entry, std::vector<std::u16string> texts) {
    HostCall call{std::move(entry), std::move(texts), HostThread::CurrentName()};
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

void HostCallLog::RecordIntoComponent(std::string entry) {
    HostCall call{std::move(entry), {}, HostThread::CurrentName()};
    const std::lock_guard lock(mutex_);
    callsIntoComponent_.push_back(std::move(call));
}

std::vector<HostCall> HostCallLog::CallsIntoComponent() const {
    const std::lock_guard lock(mutex_);
    return callsIntoComponent_;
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
