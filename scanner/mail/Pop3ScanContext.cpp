#include "scanner/mail/Pop3ScanContext.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "framework/host/FilterProperties.h"
#include "framework/host/POP3FilterHost.h"
#include "framework/host/UserLookup.h"
#include "framework/util/MailHeader.h"
#include "framework/util/SystemTime.h"
#include "platform/TextConversion.h"
#include "scanner/FaultPoint.h"
#include "scanner/FilterCallbacks.h"
#include "scanner/ScanPlugin.h"
#include "scanner/ScanStart.h"
#include "scanner/engine/EngineLibrary.h"
#include "scanner/mail/Pop3Filter.h"
#include "scanner/mail/Pop3Notice.h"

namespace qnd {
namespace {

constexpr double kCommandUnusable = 16;  // a command that would defeat scanning
constexpr double kCommandCapabilities = 1;
constexpr char16_t kRefusal[] = u"-ERR invalid command for scanning\r\n";
// A capability line with its line end.
constexpr std::u16string_view kStartTlsLine = u"STLS\r\n";
constexpr std::u16string_view kLineEnd = u"\r\n";
constexpr std::string_view kEndOfData = "\r\n.\r\n";
// What a message without any line holds.
constexpr std::string_view kEmptyMessage = ".\r\n";
constexpr char kSpoolPrefix[] = "qnd";

// The text without the lines that are exactly the given one; every other line stays as it is.
std::u16string WithoutLine(std::u16string_view text, std::u16string_view line) {
    std::u16string kept;
    size_t position = 0;
    while (position < text.size()) {
        const size_t end = text.find(kLineEnd, position);
        const size_t next = end == std::u16string_view::npos ? text.size() : end + kLineEnd.size();
        const std::u16string_view current = text.substr(position, next - position);
        if (current != line) {
            kept += current;
        }
        position = next;
    }
    return kept;
}

bool CommandIs(FilterConnection connection, double code) {
    const auto command = POP3FilterHost::ReadProperty(connection, FilterProperty::kPop3Command);
    return command && command->AsDouble() == code;
}

}  // namespace

Pop3ScanContext::Pop3ScanContext(ScanPlugin& plugin, uint32_t sessionKey)
    : ScanContext(plugin, sessionKey, u"POP3") {
    plugin.AddPop3InProgress(1);
}

Pop3ScanContext::~Pop3ScanContext() {
    CloseDataFile();
    Plugin().AddPop3InProgress(-1);
}

void Pop3ScanContext::Reset() {
    TakeScanSnapshot();
    BeginNextTransfer();
    CloseDataFile();
    tail_.clear();
    held_ = 0;
    phase_ = Pop3Phase::Idle;
}

void Pop3ScanContext::CloseDataFile() {
    if (dataFile_.IsOpen()) {
        dataFile_.Close();
        ::unlink(WideToUtf8(dataFileName_).c_str());
    }
    dataFileName_.clear();
}

void Pop3ScanContext::BeginSession(FilterConnection connection) {
    ScanEnabled = Plugin().IsPop3ScanActive();
    Reset();
    if (const auto user = POP3FilterHost::ReadProperty(connection, FilterProperty::kUser)) {
        FetchUserName(user->AsUInt32(), Identity.UserName);
    }
    if (const auto client = POP3FilterHost::ReadText(connection, FilterProperty::kConnectionText)) {
        Identity.ClientText = *client;
    }
}

FilterAnswer Pop3ScanContext::OnClientCommand(FilterConnection connection) {
    if (!ScanEnabled || !CommandIs(connection, kCommandUnusable)) {
        return FilterAnswer::Pass;
    }
    // The command never goes on to the server, answered or not.
    if (POP3FilterHost::WriteText(connection, FilterProperty::kPop3Response, kRefusal) != 0) {
        Log(kLogError, u"Unable to set the answer to a command that defeats scanning");
    } else if (!POP3FilterHost::SendResponse(connection)) {
        Log(kLogError, u"Unable to answer a command that defeats scanning");
    }
    return FilterAnswer::Hold;
}

FilterAnswer Pop3ScanContext::OnServerResponse(FilterConnection connection) {
    if (!ScanEnabled || !CommandIs(connection, kCommandCapabilities)) {
        return FilterAnswer::Pass;
    }
    if (const auto response = POP3FilterHost::ReadText(connection, FilterProperty::kPop3Response)) {
        // The client may then ask for STLS, which is refused.
        if (POP3FilterHost::WriteText(connection, FilterProperty::kPop3Response,
                                      WithoutLine(*response, kStartTlsLine)) != 0) {
            Log(kLogWarning, u"Unable to hide STLS from the capability list");
        }
    }
    return FilterAnswer::Pass;
}

FilterAnswer Pop3ScanContext::FilterMessageData(FilterConnection connection, const uint8_t* data,
                                                uint32_t length) {
    if (!ScanEnabled) {
        return FilterAnswer::Pass;
    }
    pieceHeld_ = false;
    switch (phase_) {
        case Pop3Phase::PassingBy:
            EndIfMessageEnds(data, length);
            return FilterAnswer::Pass;
        case Pop3Phase::Dropping:
            EndIfMessageEnds(data, length);
            return FilterAnswer::Hold;
        case Pop3Phase::Scanning:
        case Pop3Phase::Deciding:
            // It cannot go before the message being scanned, nor change what the engine reads.
            Log(kLogError, u"Message data during the scan of the message before it, dropped");
            return FilterAnswer::Hold;
        case Pop3Phase::Idle:
        case Pop3Phase::Spooling:
            break;
    }
    RaiseAtFaultPoint(FaultPoint::kPop3MessageData);
    if ((phase_ == Pop3Phase::Idle && !OpenDataFile()) || !WriteDataFile(data, length)) {
        Log(kLogTrace, u"FilterMessageData: Failed to open or write file");
        return GiveUpSpooling(connection, data, length) ? FilterAnswer::Pass : FilterAnswer::Hold;
    }
    pieceHeld_ = true;
    if (ReachedEndOfData(data, length)) {
        StartScan(connection);
    }
    return FilterAnswer::Hold;
}

bool Pop3ScanContext::OpenDataFile() {
    Log(kLogTrace, u"Opening data file");
    std::string path;
    dataFile_ = CreateTemporaryFile(kSpoolPrefix, path);
    dataFileName_ = Utf8ToWide(path);
    if (!dataFile_.IsOpen()) {
        Log(kLogTrace, u"Data file %s failed to open", dataFileName_.c_str());
        dataFileName_.clear();
        return false;
    }
    Log(kLogTrace, u"Data file %s opened", dataFileName_.c_str());
    phase_ = Pop3Phase::Spooling;
    return true;
}

bool Pop3ScanContext::WriteDataFile(const uint8_t* data, uint32_t length) {
    if (length == 0) {
        return true;
    }
    // A write that fails part way leaves bytes past held_ in the file: they are never sent.
    if (data == nullptr || !dataFile_.WriteAll(data, length)) {
        return false;
    }
    held_ += length;
    return true;
}

bool Pop3ScanContext::ReachedEndOfData(const uint8_t* data, uint32_t length) {
    // Only the chunk's last bytes can end the message.
    if (data != nullptr) {
        const size_t kept = std::min<size_t>(length, kEndOfData.size());
        tail_.append(reinterpret_cast<const char*>(data) + length - kept, kept);
    }
    if (tail_.size() > kEndOfData.size()) {
        tail_.erase(0, tail_.size() - kEndOfData.size());
    }
    return AtEndOfData();
}

bool Pop3ScanContext::AtEndOfData() const {
    return tail_.ends_with(kEndOfData) || (held_ == kEmptyMessage.size() && tail_ == kEmptyMessage);
}

void Pop3ScanContext::EndIfMessageEnds(const uint8_t* data, uint32_t length) {
    if (ReachedEndOfData(data, length)) {
        Reset();
    }
}

bool Pop3ScanContext::GiveUpSpooling(FilterConnection connection, const uint8_t* data,
                                     uint32_t length) {
    Log(kLogError, u"The message cannot be held for scanning and goes to the client unscanned");
    const bool sent = held_ == 0 || SendHeld(connection);
    CloseDataFile();
    // Counted once the held part went out, so that the end test sees the whole message.
    held_ += length;
    phase_ = sent ? Pop3Phase::PassingBy : Pop3Phase::Dropping;
    EndIfMessageEnds(data, length);
    return sent;
}

void Pop3ScanContext::GiveUpHeldMessage(FilterConnection connection) {
    Log(kLogError, u"The message cannot be held for scanning and goes to the client unscanned");
    const bool sent = SendHeld(connection);
    const bool ended = AtEndOfData();
    CloseDataFile();
    if (ended) {
        Reset();
    } else {
        phase_ = sent ? Pop3Phase::PassingBy : Pop3Phase::Dropping;
    }
}

FilterAnswer Pop3ScanContext::AnswerFailedMessageData(FilterConnection connection,
                                                      const uint8_t* data, uint32_t length) {
    switch (phase_) {
        case Pop3Phase::PassingBy:
            return FilterAnswer::Pass;
        case Pop3Phase::Dropping:
            return FilterAnswer::Hold;
        case Pop3Phase::Scanning:
            StopScan();
            break;
        case Pop3Phase::Deciding:
            // The scan's result may have decided against the message.
            Reset();
            return FilterAnswer::Hold;
        case Pop3Phase::Idle:
        case Pop3Phase::Spooling:
            break;
    }
    if (!pieceHeld_) {
        return GiveUpSpooling(connection, data, length) ? FilterAnswer::Pass : FilterAnswer::Hold;
    }
    GiveUpHeldMessage(connection);
    return FilterAnswer::Hold;
}

FilterAnswer Pop3ScanContext::AnswerFailedStep(FilterConnection) {
    // The scan's result may already have decided against the message: it is not sent on a guess.
    return FilterAnswer::Pass;
}

void Pop3ScanContext::StopScan() {
    if (ScanId != 0) {
        EngineLibrary::CancelScan(ScanId);
    }
    ScanId = 0;
    // A late result of the cancelled scan finds another transfer.
    BeginNextTransfer();
}

void Pop3ScanContext::StartScan(FilterConnection connection) {
    RaiseAtFaultPoint(FaultPoint::kPop3ScanStart);
    ScanStart start(Plugin(),
                    std::make_shared<ScanJob>(*this, CurrentTransfer(), connection, nullptr));
    RaiseAtFaultPoint(FaultPoint::kScanStarting);
    Plugin().CountPop3Scan();
    uint32_t scanId = 0;
    phase_ = Pop3Phase::Scanning;
    const ExportResult status = ScanFile(dataFileName_, start.EngineContext(), &scanId, nullptr);
    if (status != kExportSucceeded) {
        CompleteScan(connection, RefusedScan(start, status, dataFileName_));
        return;
    }
    start.HandOver();
    ScanId = scanId;
}

void Pop3ScanContext::OnEngineEvent(ScanJob& job, uint32_t code,
                                    const EngineEventParameters& parameters) {
    if (TakeMailEngineEvent(job, code, parameters, ScanProtocol::Pop3)) {
        EndEngineResult(job, [](FilterConnection connection, uint32_t ticket) {
            return static_cast<uint32_t>(POP3FilterHost::RequestCallback(
                connection, POP3ScanResultCallback, ScanContinuations::AsArgument(ticket)));
        });
    }
}

void Pop3ScanContext::FinishScan(FilterConnection connection,
                                 const ScanContinuation& continuation) {
    if (continuation.Transfer != CurrentTransfer() || phase_ != Pop3Phase::Scanning) {
        Log(kLogTrace, u"Scan result for a message that has gone, ignored");
        return;
    }
    CompleteScan(connection, continuation.Outcome);
}

void Pop3ScanContext::CompleteScan(FilterConnection connection, const ScanOutcome& outcome) {
    phase_ = Pop3Phase::Deciding;
    switch (VerdictOn(outcome, kTableAction)) {
        case ScanVerdict::Release:
            if (LastResult != static_cast<int32_t>(ScanResultCode::Clean)) {
                Log(kLogWarning, u"Message contained %s - allowing message by configuration",
                    DetectedName.c_str());
            }
            SendHeld(connection);
            break;
        case ScanVerdict::Block:
            Log(kLogWarning, u"Inserting error message, content infected with %s",
                DetectedName.c_str());
            SendInfectedNotice(connection);
            break;
        case ScanVerdict::None:
            // Held back or replaced, the message would be lost: the server counts it delivered.
            Log(kLogError, u"The message could not be scanned and goes to the client unscanned");
            SendHeld(connection);
            break;
    }
    Reset();
}

bool Pop3ScanContext::SendHeld(FilterConnection connection) {
    Log(kLogTrace, u"Sending message file");
    dataFile_.Seek(0);
    uint8_t piece[kSendPieceBytes];
    for (uint64_t left = held_; left != 0;) {
        const int64_t read = dataFile_.Read(piece, std::min<uint64_t>(left, sizeof piece));
        if (read <= 0) {
            Log(kLogError, u"Unable to read the held message back");
            return false;
        }
        if (!POP3FilterHost::SendData(connection, piece, static_cast<uint32_t>(read))) {
            Log(kLogError, u"Unable to send the held message to the client");
            return false;
        }
        left -= static_cast<uint64_t>(read);
    }
    return true;
}

void Pop3ScanContext::SendInfectedNotice(FilterConnection connection) {
    RaiseAtFaultPoint(FaultPoint::kPop3Notice);
    // A byte past the bound lets the reader tell whether the last field it reads ends there.
    std::string header(
        static_cast<size_t>(std::min<uint64_t>(held_, MailHeader::kMaxHeaderBytes + 1)), '\0');
    dataFile_.Seek(0);
    if (!dataFile_.ReadAll(header.data(), header.size())) {
        header.clear();
    }
    const std::string notice = BuildInfectedNotice(
        DetectedName, SystemTime::NowLocal().FormatMailDate(), MailHeader::Read(header));
    if (!POP3FilterHost::SendData(connection, reinterpret_cast<const uint8_t*>(notice.data()),
                                  static_cast<uint32_t>(notice.size()))) {
        Log(kLogError, u"Unable to send the notice to the client");
    }
}

void Pop3ScanContext::CancelScan() {
    if (ScanId != 0) {
        Log(kLogTrace, u"cancelling scan id %u", ScanId);
        EngineLibrary::CancelScan(ScanId);
    }
    Reset();
}

}  // namespace qnd
