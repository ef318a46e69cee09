/*
 * Takes a scan slot, then keeps the job, and undoes both at most once by way of the held flag.
 */
#include "scanner/ScanStart.h"

#include <utility>

#include "scanner/ScanPlugin.h"

namespace qnd {

ScanStart::ScanStart(ScanPlugin& plugin, std::shared_ptr<ScanJob> job) : plugin_(plugin) {
    plugin_.WaitScanSlot();
    // No destructor runs after a throwing constructor, so the slot is given back here.
    try {
        engineContext_ = ScanJobs::Keep(std::move(job));
    } catch (...) {
        plugin_.ReleaseScanSlot();
        throw;
    }
}

void ScanStart::Release() {
    if (!std::exchange(held_, false)) {
        return;
    }
    ScanJobs::Forget(engineContext_);
    plugin_.ReleaseScanSlot();
}

}  // namespace qnd
