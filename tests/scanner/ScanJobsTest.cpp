/*
 * Keeps scan jobs under opaque values and checks that the value of a forgotten job never leads to
 * a newer one. Keep returns the value, Forget drops the job, and Route passes an engine event to
 * the job's context, which counts it here.
 */
#include "scanner/ScanJob.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "interfaces/engine/EngineInterface.h"
#include "tests/scanner/FreshPlugin.h"

namespace qnd::test {
namespace {

class CountingContext final : public ScanContext {
  public:
    explicit CountingContext(ScanPlugin& plugin) : ScanContext(plugin, 0, u"Test") {}
    void OnEngineEvent(ScanJob&, uint32_t, const EngineEventParameters&) override { ++events; }
    int events = 0;
};

TEST(ScanJobs, TheValueOfAJobThatWentNeverReachesALaterJob) {
    FreshPlugin plugin;
    const ScanContextRef context = ScanContextRef::Adopt(new CountingContext(plugin));
    auto& counting = static_cast<CountingContext&>(*context.Get());
    const auto newJob = [&] { return std::make_shared<ScanJob>(counting, 0, nullptr, nullptr); };
    // Each job goes before the next is made, so that the allocator may well reuse its address.
    std::set<void*> handedOut;
    void* const first = ScanJobs::Keep(newJob());
    handedOut.insert(first);
    ScanJobs::Forget(first);
    for (int job = 0; job < 100; ++job) {
        void* const value = ScanJobs::Keep(newJob());
        // insert reports false for a value seen before, so a reused address must not produce a
        // repeated value.
        EXPECT_TRUE(handedOut.insert(value).second);
        ScanJobs::Forget(value);
    }
    void* const live = ScanJobs::Keep(newJob());
    // The old value is routed while another job is live: it returns 0, and that job stays
    // untouched.
    EXPECT_EQ(ScanJobs::Route(first, kEngineEventScanResult, {}), 0u);
    EXPECT_EQ(counting.events, 0);
    EXPECT_EQ(ScanJobs::Count(), 1u);
    ScanJobs::Route(live, kEngineEventScanResult, {});
    EXPECT_EQ(counting.events, 1);
    // Routing a scan result also removes the job, with no Forget needed.
    EXPECT_EQ(ScanJobs::Count(), 0u);
}

}  // namespace
}  // namespace qnd::test
