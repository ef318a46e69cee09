#include "scanner/ScanJob.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "interfaces/engine/EngineInterface.h"

namespace qnd {

ScanJob::ScanJob(ScanContext& context, uint64_t transfer, FilterConnection connection,
                 std::shared_ptr<SpoolBuffer> body)
    : Transfer(transfer),
      Connection(connection),
      Identity(context.Identity),
      context_(ScanContextRef::Share(context)),
      body_(std::move(body)) {}

namespace ScanJobs {
namespace {

std::mutex jobsMutex;
std::map<void*, std::shared_ptr<ScanJob>> jobs;
// Never 0, and never handed out twice, so that an engine event for a job that has gone cannot
// reach a later job that happens to live at the same address. Guarded by jobsMutex.
uintptr_t lastEngineContext = 0;

}  // namespace

void* Keep(std::shared_ptr<ScanJob> job) {
    const std::lock_guard lock(jobsMutex);
    void* const engineContext = reinterpret_cast<void*>(++lastEngineContext);
    jobs.emplace(engineContext, std::move(job));
    return engineContext;
}

void Forget(void* engineContext) {
    std::shared_ptr<ScanJob> job;
    const std::lock_guard lock(jobsMutex);
    if (const auto found = jobs.find(engineContext); found != jobs.end()) {
        job = std::move(found->second);
        jobs.erase(found);
    }
}

uint32_t Route(void* engineContext, uint32_t code, const EngineEventParameters& parameters) {
    std::shared_ptr<ScanJob> job;
    {
        const std::lock_guard lock(jobsMutex);
        const auto found = jobs.find(engineContext);
        if (found == jobs.end()) {
            return 0;
        }
        job = found->second;
        if (code == kEngineEventScanResult) {
            jobs.erase(found);
        }
    }
    job->Context().OnEngineEvent(*job, code, parameters);
    return 0;
}

size_t Count() {
    const std::lock_guard lock(jobsMutex);
    return jobs.size();
}

}  // namespace ScanJobs
}  // namespace qnd
