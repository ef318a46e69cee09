// The scan of one message in the host's outgoing queue, on the host thread that hands it over:
// a message marked by the SMTP filter is left alone, any other is scanned synchronously and
// deleted when its result blocks.
#pragma once

#include <mutex>
#include <optional>

#include "framework/host/SMTPQueueHost.h"
#include "scanner/ScanContext.h"

namespace qnd {

// Lives for one queued message only; never registered. The scan's job shares its ownership, so
// that an engine event arriving after the synchronous call returned finds it alive; such an event
// decides nothing.
class MailQueueScanContext final : public ScanContext {
  public:
    // Scans the message on this thread with a context of its own, holding a scan-queue slot for
    // the engine call.
    static void ScanQueuedMessage(ScanPlugin& plugin, QueuedItem item);

    // Takes the settings read lock.
    void Reset() override;
    // On the thread waiting in the engine call, or late on an engine thread.
    void OnEngineEvent(ScanJob& job, uint32_t code,
                       const EngineEventParameters& parameters) override;

  private:
    explicit MailQueueScanContext(ScanPlugin& plugin);

    void Scan(QueuedItem item);
    // The engine's result with the detection, or Failure when the scan could not run.
    // Nothing when the engine could not run the scan.
    std::optional<ScanOutcome> ScanSynchronously(const std::u16string& path);
    void Decide(QueuedItem item, const std::u16string& path, const ScanOutcome& outcome);

    // Guards the job's outcome against events after the engine call returned.
    std::mutex callMutex_;
    bool callReturned_ = false;
};

}  // namespace qnd
