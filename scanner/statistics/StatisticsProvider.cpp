// The component's statistics: the provider the host reads its counters through, and the block
// of counters, update state and detections that the console messages carry.
#include <array>
#include <span>
#include <utility>

#include "framework/host/CallingConvention.h"
#include "framework/host/StatisticsRegistration.h"
#include "platform/WideChar.h"
#include "protocol/ComponentIdentity.h"
#include "scanner/ScanPlugin.h"

namespace qnd {
namespace {

// The same constant is registered as the action's name and compared when the host runs an action,
// so the two cannot drift apart.
constexpr char16_t kUpdateActionName[] = u"Update";
constexpr char16_t kUpdateActionDescription[] = u"Check for updated signatures";

// Where each counter goes in the statistics block.
constexpr std::pair<StatisticsCounter, ScanCounter> kBlockCounters[] = {
    {StatisticsCounter::HttpScans, ScanCounter::HttpScans},
    {StatisticsCounter::HttpInProgress, ScanCounter::HttpInProgress},
    {StatisticsCounter::HttpInfected, ScanCounter::HttpInfected},
    {StatisticsCounter::SmtpScans, ScanCounter::SmtpScans},
    {StatisticsCounter::SmtpInProgress, ScanCounter::SmtpInProgress},
    {StatisticsCounter::SmtpInfected, ScanCounter::SmtpInfected},
    {StatisticsCounter::Pop3Scans, ScanCounter::Pop3Scans},
    {StatisticsCounter::Pop3InProgress, ScanCounter::Pop3InProgress},
    {StatisticsCounter::Pop3Infected, ScanCounter::Pop3Infected},
};
// Compares the number of rows with the number of places and nothing more. A new counter needs its
// own row here, and two rows with the same place would still pass.
static_assert(std::size(kBlockCounters) == kScanCounterCount);

// Host callbacks: none lets an exception through, none switches module state.
void QND_HOSTCALL StatisticsCounterAddedCallback(const char16_t* name, uint32_t id) {
    if (name != nullptr) {
        ScanPlugin::Instance().Counters().AssignId(name, id);
    }
}

// Removal is an assignment of id 0 to the same name, so the null check and the lookup stay in one
// place.
void QND_HOSTCALL StatisticsCounterRemovedCallback(const char16_t* name) {
    StatisticsCounterAddedCallback(name, 0);
}

// A null name reads as 0, so the host gets a number in that case too.
uint64_t QND_HOSTCALL StatisticsReadCounterCallback(const char16_t* name) {
    return name != nullptr ? ScanPlugin::Instance().Counters().ValueByName(name) : 0;
}

void QND_HOSTCALL StatisticsRunActionCallback(const char16_t* name) {
    // The comparison ignores case, so "update" starts a run as "Update" does. Another name, or
    // null, is ignored without a log line.
    if (name == nullptr || !EqualsNoCase(name, kUpdateActionName)) {
        return;
    }
    // The update runs on a thread of its own, so the host's call returns without waiting for the
    // download. The catch covers a failure to start that thread; a failure inside the run is
    // handled on the thread itself.
    try {
        ScanPlugin::Instance().StartUpdateThread();
    } catch (...) {
        ScanPlugin::Instance().Log(kLogError, u"The update could not be started");
    }
}

StatisticsProviderDescriptor MakeDescriptor() {
    StatisticsProviderDescriptor descriptor{};
    // The value initialisation above zeroes the fields that are not set here.
    descriptor.head.size = sizeof descriptor;
    descriptor.counterAdded = StatisticsCounterAddedCallback;
    descriptor.counterRemoved = StatisticsCounterRemovedCallback;
    descriptor.readCounter = StatisticsReadCounterCallback;
    descriptor.runAction = StatisticsRunActionCallback;
    return descriptor;
}

// The host keeps the descriptor's address for as long as the module is loaded.
const StatisticsProviderDescriptor kProviderDescriptor = MakeDescriptor();

}  // namespace

// Builds the counter list from the shared text table, in the table's order, and registers it
// together with the one action. The list is a local of this call, whereas the descriptor has
// static storage because the host goes on using its address.
void ScanPlugin::RegisterStatisticsProvider() {
    std::array<StatisticsCounterName, kStatisticsCounterCount> counters{};
    for (size_t index = 0; index < counters.size(); ++index) {
        counters[index] = {kStatisticsCounterTexts[index].name,
                           kStatisticsCounterTexts[index].description};
    }
    statisticsProvider_ = RegisterStatistics(kProductName, &kProviderDescriptor, counters,
                                             {kUpdateActionName, kUpdateActionDescription});
}

// Takes no lock itself but reads the update state and the detections, so the caller has to hold
// the settings lock, as HandleUpdaterJournal does.
StatisticsBlock ScanPlugin::StatisticsNow() const {
    StatisticsBlock block;
    ScanActivity& activity = block.Activity;
    for (const auto& [counter, place] : kBlockCounters) {
        // The place, not the row's position in the table, decides the slot, so the rows may be
        // reordered freely.
        activity.Counters[static_cast<size_t>(place)] = counters_.Value(counter);
    }
    activity.UpdateRunning = update_.Running;
    activity.UpdaterAction = update_.LastAction;
    activity.UpdatePercent = static_cast<int32_t>(update_.FirstProgress);
    activity.UpdateProgressValue = static_cast<int32_t>(update_.SecondProgress);
    activity.StatusText = update_.StatusText;
    activity.ThreatsByType = detectionsByType_;
    activity.ThreatsByLevel = detectionsByLevel_;
    block.BasesDate = databases_.BasesDate;
    return block;
}

}  // namespace qnd
