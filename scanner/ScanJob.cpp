#include "scanner/ScanJob.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>

#include "framework/util/ShardedMap.h"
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

// Every connection and engine thread passes through here, hence the parts.
ShardedMap<void*, std::shared_ptr<ScanJob>> jobs;
// Never 0, and never handed out twice, so that an engine event for a job that has gone cannot
// reach a later job that happens to live at the same address.
std::atomic<uintptr_t> lastEngineContext{0};

}  // namespace

void* Keep(std::shared_ptr<ScanJob> job) {
    void* const engineContext = reinterpret_cast<void*>(++lastEngineContext);
    jobs.Insert(engineContext, std::move(job));
    return engineContext;
}

void Forget(void* engineContext) {
    jobs.Take(engineContext);
}

uint32_t Route(void* engineContext, uint32_t code, const EngineEventParameters& parameters) {
    const std::optional<std::shared_ptr<ScanJob>> job =
        code == kEngineEventScanResult ? jobs.Take(engineContext) : jobs.Find(engineContext);
    if (!job) {
        return 0;
    }
    (*job)->Context().OnEngineEvent(**job, code, parameters);
    return 0;
}

size_t Count() {
    return jobs.Size();
}

}  // namespace ScanJobs
}  // namespace qnd
