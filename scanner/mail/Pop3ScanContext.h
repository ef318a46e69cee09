// The scan state of one POP3 session: the filter's answers to commands and responses, the spool
// file that holds a downloaded message back while the engine scans it, and the completion that
// delivers the message or the notice in its place.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "framework/host/FilterDescriptors.h"
#include "platform/File.h"
#include "scanner/FilterAnswer.h"
#include "scanner/ScanContext.h"
#include "scanner/ScanContinuations.h"
#include "scanner/ScanJob.h"

namespace qnd {

// Where the message under way stands.
enum class Pop3Phase : uint8_t {
    Idle,       // no message under way
    Spooling,   // what came of it is held in the spool file
    Scanning,   // it is held whole and the engine scans it
    Deciding,   // the scan has ended: the message or the notice goes out
    PassingBy,  // it could not be held: the rest passes as it comes
    Dropping,   // a part of it never reached the client: the rest is dropped, so that the client
                // never sees it end as if whole
};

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

    // The filter's callbacks.
    void BeginSession(FilterConnection connection);
    FilterAnswer OnClientCommand(FilterConnection connection);
    FilterAnswer OnServerResponse(FilterConnection connection);
    FilterAnswer FilterMessageData(FilterConnection connection, const uint8_t* data,
                                   uint32_t length);
    void CancelScan();

    // The continuation the host runs once the scan has ended.
    void FinishScan(FilterConnection connection, const ScanContinuation& continuation);
    // The message or the notice, by the result and its action; then the reset.
    void CompleteScan(FilterConnection connection, const ScanOutcome& outcome);
    // The answer of a message-data step that raised while part of the message is held: passing
    // the piece on would put it before what is held, and the host has no abort, so what is held
    // goes out and the rest passes, as when the message cannot be spooled. Once the scan has
    // decided, nothing goes out on a guess.
    FilterAnswer AnswerFailedMessageData(FilterConnection connection, const uint8_t* data,
                                         uint32_t length);
    // The answer of a continuation that raised.
    FilterAnswer AnswerFailedStep(FilterConnection connection);

    // Empty while no message is spooled.
    const std::u16string& DataFileName() const { return dataFileName_; }

    Pop3Phase Phase() const { return phase_; }

  private:
    bool OpenDataFile();
    bool WriteDataFile(const uint8_t* data, uint32_t length);
    void CloseDataFile();
    // Keeps the last bytes of the message; true once they are its end-of-data line.
    bool ReachedEndOfData(const uint8_t* data, uint32_t length);
    bool AtEndOfData() const;
    // The reset once the piece ends the message.
    void EndIfMessageEnds(const uint8_t* data, uint32_t length);
    // The spool file cannot take the piece: what it holds goes out now and the rest of the
    // message, this piece first, passes by, so the client gets it whole, unscanned. False when
    // what is held could not go out: the rest is dropped then.
    bool GiveUpSpooling(FilterConnection connection, const uint8_t* data, uint32_t length);
    // The same once the piece is in the spool file.
    void GiveUpHeldMessage(FilterConnection connection);
    // Cancels the running scan; its late result decides nothing.
    void StopScan();
    void StartScan(FilterConnection connection);
    // Exactly the bytes held, in order; false when not all of them went out.
    bool SendHeld(FilterConnection connection);
    void SendInfectedNotice(FilterConnection connection);

    std::u16string dataFileName_;
    File dataFile_;
    Pop3Phase phase_ = Pop3Phase::Idle;
    // The message's last bytes, at most the length of the end-of-data line.
    std::string tail_;
    // The bytes of the message in the spool file; a write that failed adds none.
    uint64_t held_ = 0;
    // The current piece is in the spool file.
    bool pieceHeld_ = false;
};

}  // namespace qnd
