// One engine scan in flight. The job is what the engine gets as the scan's context: it holds a
// reference to the scan context and a share of the body the engine reads, and lives until the
// engine's final result event for it, whatever became of the transfer meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/host/FilterDescriptors.h"
#include "framework/util/SpoolBuffer.h"
#include "scanner/EngineEvents.h"
#include "scanner/ScanContext.h"

namespace qnd {

class ScanJob {
  public:
    // The transfer is the context's count of resets when the scan started; a result for an
    // older one decides nothing.
    ScanJob(ScanContext& context, uint64_t transfer, FilterConnection connection,
            std::shared_ptr<SpoolBuffer> body);
    ScanJob(const ScanJob&) = delete;
    ScanJob& operator=(const ScanJob&) = delete;

    ScanContext& Context() const { return *context_.Get(); }
    // The job's reference, for a continuation to carry on; the job keeps none then.
    ScanContextRef TakeContext() { return std::move(context_); }

    const uint64_t Transfer;
    const FilterConnection Connection;
    // A copy, so that the engine's threads never read the context's texts.
    const ContextLogIdentity Identity;
    // Written by the engine's events, one at a time.
    ScanOutcome Outcome;

  private:
    ScanContextRef context_;
    std::shared_ptr<SpoolBuffer> body_;
};

// The jobs the engine may still report on, by the context value it was given.
namespace ScanJobs {

// Keeps the job until its final event and returns the value to hand to the engine: a number of
// its own, not the job's address.
void* Keep(std::shared_ptr<ScanJob> job);
// Lets go of a job whose scan the engine refused to start.
void Forget(void* engineContext);
// Hands the event to the job's context; the final event ends the job. 0 for an unknown value.
uint32_t Route(void* engineContext, uint32_t code, const EngineEventParameters& parameters);
size_t Count();

}  // namespace ScanJobs
}  // namespace qnd
