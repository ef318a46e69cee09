// The scan of one message in the host's outgoing queue, on the host thread that hands it over:
// a message marked by the SMTP filter is left alone, any other is scanned synchronously and
// deleted when its result blocks.
#pragma once

#include <optional>

#include "framework/host/SMTPQueueHost.h"
#include "scanner/ScanContext.h"

namespace qnd {

// Lives for one queued message only, on its scanning thread's stack; never registered. The
// scan's job shares it only while the synchronous engine call runs.
class MailQueueScanContext final : public ScanContext {
  public:
    explicit MailQueueScanContext(ScanPlugin& plugin);

    // Takes the settings read lock.
    void Reset() override;
    // On the thread waiting in the engine call.
    void OnEngineEvent(ScanJob& job, uint32_t code,
                       const EngineEventParameters& parameters) override;

    // Holds a scan-queue slot for the engine call.
    void ScanQueuedMessage(QueuedItem item);

  private:
    // The engine's result with the detection, or Failure when the scan could not run.
    // Nothing when the engine could not run the scan.
    std::optional<ScanOutcome> ScanSynchronously(const std::u16string& path);
    void Decide(QueuedItem item, const std::u16string& path);
};

}  // namespace qnd
