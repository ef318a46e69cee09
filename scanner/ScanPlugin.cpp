#include "scanner/ScanPlugin.h"

namespace qnd {

ScanPlugin& ScanPlugin::Instance() {
    static ScanPlugin instance;
    return instance;
}

void ScanPlugin::Start() {
    // The start sequence, each step in this order:
    // 1 log source; 2 securable object and its update right; 3 script events;
    // 4 scan-queue semaphore when the queue length is restricted; 5 scheduled update task;
    // 6 HTTP filter; 7 SMTP filter; 8 POP3 filter; 9 SMTP-queue scanner;
    // 10 statistics provider with its counters and "Update" action; 11 updater, then engine.
}

void ScanPlugin::Stop() {
    // Engine shutdown, then the engine library's release, then the updater library's release.
}

}  // namespace qnd
