// The scan state of one HTTP session and of the transfer going on in it: the filter's steps
// from the request to the start of the scan, the dripfeed while it runs, and the decision that
// releases the held body or blocks it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/host/FilterDescriptors.h"
#include "framework/util/SpoolBuffer.h"
#include "interfaces/engine/ExportResult.h"
#include "protocol/HttpSettings.h"
#include "scanner/FilterAnswer.h"
#include "scanner/ScanContext.h"
#include "scanner/ScanContinuations.h"
#include "scanner/ScanJob.h"

namespace qnd {

// Bodies above this many bytes are large: they start to flow before the scan.
inline constexpr uint64_t kLargeBodyBytes = 204800;
inline constexpr uint32_t kDripfeedDelayMilliseconds = 20;
inline constexpr uint32_t kProgressIntervalMilliseconds = 495;

enum class ProgressState : uint32_t { None = 0, Sending = 1, Receiving = 2, Processing = 3 };

// Where one transfer stands. The phases after Holding say whether the response's head has gone
// out: Flowing, Dripfeeding and Releasing follow the head.
enum class TransferPhase : uint8_t {
    Unscanned,    // scanning is off for it: every part passes
    Checking,     // to be scanned; nothing of the response taken yet
    PassThrough,  // let through unscanned from here on
    Holding,      // the filter has taken the response: head and body so far
    Flowing,      // a large body: the head and a part went out while the rest arrives
    Scanning,     // the whole body is held and the engine scans it; nothing went out
    Dripfeeding,  // the engine scans; the head and a part of the body went out
    Deciding,     // the scan has ended and the decision is carried out; nothing went out
    Releasing,    // the decision is carried out after the head went out
    Abandoned     // aborted: nothing more of it goes out
};

// Whether a transfer may go from one phase to the next. Every phase may start over (Unscanned)
// or be abandoned; the rest only move forward.
bool IsPossibleStep(TransferPhase from, TransferPhase to);

// What the progress reports of one transfer have said so far.
struct ProgressReports {
    bool enabled = false;  // the client asked for them
    ProgressState state = ProgressState::None;
    bool agentReported = false;
    bool sizeReported = false;
    uint32_t percent = 0;
    uint32_t lastTick = 0;
};

// The text up to its first ";".
std::u16string StripContentTypeParameters(const std::u16string& text);
// "name=value", after a "," when the text is not empty.
void AppendProgressField(std::u16string& text, const char16_t* name, const std::u16string& value);
void AppendProgressNumber(std::u16string& text, const char16_t* name, uint64_t value);

// Every member runs on the connection's thread unless it says otherwise.
class HttpScanContext final : public ScanContext {
  public:
    // Counts itself into the scans in progress while it lives.
    HttpScanContext(ScanPlugin& plugin, uint32_t sessionKey, uint64_t spoolThreshold,
                    bool scanEnabled);
    ~HttpScanContext() override;

    // Takes the settings read lock.
    void Reset() override;
    // On an engine thread.
    void OnEngineEvent(ScanJob& job, uint32_t code,
                       const EngineEventParameters& parameters) override;

    // The filter's callbacks.
    FilterAnswer OnRequestHeaders(FilterConnection connection);
    FilterAnswer OnRequestData();
    FilterAnswer OnResponseHeaders(FilterConnection connection, uint32_t status,
                                   const uint8_t* data, uint32_t length);
    FilterAnswer OnResponseData(FilterConnection connection, const uint8_t* data, uint32_t length);
    void OnClose();

    // A transfer whose scan result the host would not bring back is aborted by the connection's
    // next callback; first thing in every callback. Takes the settings read lock when it aborts.
    void AbortIfResultRefused(FilterConnection connection);
    // The answer of a callback that raised: pass while nothing of the response is held, else the
    // connection is aborted, since the host would hand the part on without what is held. Takes
    // the settings read lock when it aborts.
    FilterAnswer AnswerFailedStep(FilterConnection connection);

    // The continuations the host runs later.
    void Dripfeed(FilterConnection connection, const ScanContinuation& continuation);
    void FinishScan(FilterConnection connection, const ScanContinuation& continuation);

    // The decision on the scan's result: release, block page or abort; then the reset.
    void CompleteScan(FilterConnection connection, const ScanOutcome& outcome);
    // Sends one piece of the held body; true when something went out. A piece the host refuses
    // aborts the transfer.
    bool SendNextChunk(FilterConnection connection, bool dripfeed);
    void SendAllHeldData(FilterConnection connection);

    const std::u16string& Url() const { return url_; }
    uint64_t Transfer() const { return CurrentTransfer(); }

  private:
    static constexpr char16_t kUnreadableBody[] =
        u"Unable to read the held response body, aborting";

    // Request steps.
    void ReadRequestIdentity(FilterConnection connection);
    bool IsSiteWhitelisted(FilterConnection connection);
    // Response steps.
    void CheckContentType(FilterConnection connection);
    bool Spool(FilterConnection connection, const uint8_t* data, uint32_t length);
    bool SkipBigBody(FilterConnection connection);
    void FlowEarly(FilterConnection connection);
    // Sends what is held beyond the read position, at most allowance bytes. False when the host
    // refused a piece: the transfer is aborted then.
    bool SendHeld(FilterConnection connection, int64_t allowance);
    // False when the host refused it: the transfer is aborted then.
    bool SendResponseHead(FilterConnection connection, const uint8_t* body, uint32_t length);
    void SendProgress(FilterConnection connection, ProgressState state);
    // Scan steps.
    void StartScan(FilterConnection connection);
    ExportResult CallEngine(void* engineContext, uint32_t flags, uint32_t& scanId);
    void RequestDripfeed(FilterConnection connection);
    // Decision steps.
    void SendBlockPage(FilterConnection connection, const std::u16string& scriptContent);
    void AbortBlocked(FilterConnection connection);
    void RespondWithBlockPage(FilterConnection connection, const std::u16string& scriptContent);
    std::string BlockPageTemplate(const std::u16string& scriptContent) const;
    // The transfer cannot go on: the scan is cancelled, what is held dropped and the connection
    // aborted, so the client gets no half body. Takes the settings read lock.
    void Abandon(FilterConnection connection, const char16_t* reason);
    // The host refused a piece or a head of this transfer.
    void AbandonRefusedSend(FilterConnection connection);

    enum class TransferEnd : uint8_t { Delivered, Aborted };
    // The one end of every transfer the filter took: delivered, the next one starts; aborted,
    // the scan still running is cancelled and the connection aborted. Takes the settings read
    // lock.
    void EndTransfer(FilterConnection connection, TransferEnd end);

    // The one place the phase changes; an impossible step raises, and the step fails.
    void EnterPhase(TransferPhase next);
    // The phase that the head going out leads to from the current one.
    TransferPhase PhaseAfterHead() const;
    bool HeadSent() const;
    bool IsScanning() const;
    bool HoldsResponse() const;

    const uint64_t spoolThreshold_;
    HttpSettings http_;
    // The transfer whose result the host would not take back to the connection; 0 for none.
    // Written on an engine thread.
    std::atomic<uint64_t> refusedTransfer_ = 0;
    std::shared_ptr<SpoolBuffer> body_;
    // The bytes spooled: a file body closed for the scan reports no size of its own.
    uint64_t spooled_ = 0;

    // Per transfer.
    std::u16string url_;
    std::u16string contentType_;
    std::u16string savedHeaders_;
    TransferPhase phase_ = TransferPhase::Unscanned;
    bool largeBody_ = false;
    std::optional<uint64_t> contentLength_;
    ProgressReports progress_;
};

}  // namespace qnd
