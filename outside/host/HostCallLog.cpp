/*
 * Keeps the calls in two lists by direction and stamps each with the name of the thread that
 * records it, so a call must be recorded on the thread that makes it. No order is kept between the
 * lists.
 */
#include "outside/host/HostCallLog.h"

#include <algorithm>

#include "outside/host/HostThread.h"

namespace qnd {

void HostCallLog::Record(std::string entry, std::vector<std::u16string> texts) {
    calls_.Add({std::move(entry), std::move(texts), HostThread::CurrentName()});
}

void HostCallLog::RecordIntoComponent(std::string entry) {
    callsIntoComponent_.Add({std::move(entry), {}, HostThread::CurrentName()});
}

std::vector<HostCall> HostCallLog::CallsIntoComponent() const {
    return callsIntoComponent_.All();
}

std::vector<HostCall> HostCallLog::Calls() const {
    return calls_.All();
}

void HostCallLog::Clear() {
    calls_.Clear();
    callsIntoComponent_.Clear();
}

size_t HostCallLog::Count(const std::string& entry) const {
    // Counts in a copy; the whole name has to match, prefix included.
    const std::vector<HostCall> calls = calls_.All();
    return std::count_if(calls.begin(), calls.end(),
                         [&entry](const HostCall& call) { return call.entry == entry; });
}

}  // namespace qnd
