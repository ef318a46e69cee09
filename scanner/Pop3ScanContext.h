// The scan state of one POP3 session: the filter's answers to commands and responses, the spool
// file that holds a downloaded message back while the engine scans it, and the completion that
// delivers the message or the notice in its place.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "framework/host/FilterDescriptors.h"
#include "platform/File.h"
#include "scanner/ScanContext.h"
#include "scanner/ScanContinuations.h"
#include "scanner/ScanJob.h"

namespace qnd {

// Every member runs on the connection's thread unless it says otherwise.
class Pop3ScanContext final : public ScanContext {
  public:
    // Counts itself into the scans in progress while it lives.
    Pop3ScanContext(ScanPlugin& plugin, uint32_t sessionKey);
    ~Pop3ScanContext() override;

    // Also closes and deletes the spool file. Takes the settings read lock.
    void Reset() override;
    // On an engine thread.
    void OnEngineEvent(ScanJob& job, uint32_t code,
                       const EngineEventParameters& parameters) override;

    // The filter's callbacks; true lets the host pass the part on itself.
    void BeginSession(FilterConnection connection);
    bool OnClientCommand(FilterConnection connection);
    bool OnServerResponse(FilterConnection connection);
    bool FilterMessageData(FilterConnection connection, const uint8_t* data, uint32_t length);
    void CancelScan();

    // The continuation the host runs once the scan has ended.
    void FinishScan(FilterConnection connection, const ScanContinuation& continuation);
    // The message or the notice, by the result and its action; then the reset.
    void CompleteScan(FilterConnection connection, const ScanOutcome& outcome);
    // The answer of a message-data step that raised while part of the message is held: passing
    // the piece on would put it before what is held, and the host has no abort, so what is held
    // goes out and the rest passes, as when the message cannot be spooled.
    uint8_t AnswerFailedMessageData(FilterConnection connection, const uint8_t* data,
                                    uint32_t length);
    // The answer of a continuation that raised.
    uint8_t AnswerFailedStep(FilterConnection connection);

    // Empty while no message is spooled.
    const std::u16string& DataFileName() const { return dataFileName_; }

  private:
    bool OpenDataFile();
    bool WriteDataFile(const uint8_t* data, uint32_t length);
    void CloseDataFile();
    // Keeps the last bytes of the message; true once they are its end-of-data line.
    bool ReachedEndOfData(const uint8_t* data, uint32_t length);
    bool AtEndOfData() const;
    // The spool file cannot take the message: what it holds goes out now and the rest of the
    // message passes by, so the client gets it whole, unscanned.
    bool GiveUpSpooling(FilterConnection connection, const uint8_t* data, uint32_t length);
    // The same once the piece is in the spool file.
    void GiveUpHeldMessage(FilterConnection connection);
    void StartScan(FilterConnection connection);
    void SendDataFile(FilterConnection connection);
    void SendInfectedNotice(FilterConnection connection);
    void EndEngineResult(ScanJob& job);

    // Counts resets; read by the engine's threads.
    std::atomic<uint64_t> transfer_ = 0;
    std::u16string dataFileName_;
    File dataFile_;
    // The message's last bytes, at most the length of the end-of-data line.
    std::string tail_;
    uint64_t held_ = 0;
    bool scanRunning_ = false;
    bool passingBy_ = false;
    // The current piece is in the spool file.
    bool pieceHeld_ = false;
};

}  // namespace qnd
