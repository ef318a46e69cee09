// The scan state of one SMTP session: the greeting note, the scan of each message before the
// host accepts it, and the accept or reject that completes the scan on the connection's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "framework/host/FilterDescriptors.h"
#include "scanner/FilterAnswer.h"
#include "scanner/ScanContext.h"
#include "scanner/ScanContinuations.h"
#include "scanner/ScanJob.h"

namespace qnd {

// Every message the filter accepts after a scan carries this mail property with "true".
inline constexpr char16_t kScannedMarkProperty[] = u"QuendalAvScanned";

// Every member runs on the connection's thread unless it says otherwise.
class SmtpScanContext final : public ScanContext {
  public:
    // Counts itself into the scans in progress while it lives.
    SmtpScanContext(ScanPlugin& plugin, uint32_t sessionKey);
    ~SmtpScanContext() override;

    // Takes the settings read lock.
    void Reset() override;
    // On an engine thread.
    void OnEngineEvent(ScanJob& job, uint32_t code,
                       const EngineEventParameters& parameters) override;

    void BeginSession(FilterConnection connection);
    // Appends our note to the greeting once.
    void OnServerResponse(FilterConnection connection);
    // Pass when the message passes unscanned; Hold when the scan decides it.
    FilterAnswer ScanMessage(FilterConnection connection);
    void CancelScan();
    // The continuation of a scan's result; one of a message that was cancelled decides nothing.
    void FinishScan(FilterConnection connection, const ScanContinuation& continuation);
    // Accepts and marks, or rejects with the reply text; then the reset.
    void CompleteScan(FilterConnection connection, const ScanOutcome& outcome);
    // The answer of a step that raised: pass unless a message is held, which is then refused for
    // now, so that its sender tries again instead of it going in unscanned.
    FilterAnswer AnswerFailedStep(FilterConnection connection);

    bool GreetingDone() const { return greetingDone_; }
    const std::u16string& MessageFile() const { return messageFile_; }

  private:
    bool IsOverSizeThreshold() const;
    void StartScan(FilterConnection connection);
    void Accept(FilterConnection connection);
    void Reject(FilterConnection connection, int32_t replyCode, std::u16string_view replyText);
    // A temporary refusal: the sender tries again, and the message is scanned then.
    void RefuseForNow(FilterConnection connection);

    bool greetingDone_ = false;
    // The message callback answered that the scan decides the message.
    bool holding_ = false;
    std::u16string messageFile_;
};

}  // namespace qnd
