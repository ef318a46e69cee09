// The entries through which the scheduled task, the statistics action and the console start a
// signature update.
#include "scanner/ScanPlugin.h"

namespace qnd {

void ScanPlugin::RunUpdateJob() {
    // The update run through the updater library comes with its binding.
}

void ScanPlugin::StartUpdateThread() {
    // Starts RunUpdateJob on a worker thread once the update run exists.
}

}  // namespace qnd
