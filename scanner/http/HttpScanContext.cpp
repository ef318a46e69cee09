#include "scanner/http/HttpScanContext.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

#include "framework/host/FilterProperties.h"
#include "framework/host/HTTPFilterHost.h"
#include "framework/host/HeaderList.h"
#include "framework/host/UserLookup.h"
#include "framework/util/QuantityFormat.h"
#include "framework/util/StringFormat.h"
#include "framework/util/TextCase.h"
#include "platform/TextConversion.h"
#include "platform/TickCount.h"
#include "scanner/FaultPoint.h"
#include "scanner/FilterCallbacks.h"
#include "scanner/ScanPlugin.h"
#include "scanner/ScanStart.h"
#include "scanner/engine/EngineLibrary.h"
#include "scanner/http/HttpFilter.h"
#include "scanner/scripting/HostListCheck.h"

namespace qnd {
namespace {

constexpr uint32_t kStatusOk = 200;
constexpr uint32_t kStatusProgress = 103;
constexpr uint32_t kTypeModeOnlyListed = 0;
constexpr uint32_t kTypeModeAllButListed = 1;
constexpr uint32_t kPercentStep = 5;

const char16_t* ProgressStateText(ProgressState state) {
    switch (state) {
        case ProgressState::Sending:
            return u"SENDING";
        case ProgressState::Receiving:
            return u"RECEIVING";
        case ProgressState::Processing:
            return u"PROCESSING";
        case ProgressState::None:
            break;
    }
    return u"";
}

// The decimal number of a header value; nothing unless it is one.
std::optional<uint64_t> ParseDecimal(const std::u16string& text) {
    const std::string narrow = WideToUtf8(text);
    const size_t first = narrow.find_first_not_of(" \t");
    const size_t last = narrow.find_last_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    uint64_t number = 0;
    const char* const end = narrow.data() + last + 1;
    const auto [stop, error] = std::from_chars(narrow.data() + first, end, number);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

std::shared_ptr<SpoolBuffer> NewBody(uint64_t threshold) {
    auto body = std::make_shared<SpoolBuffer>();
    body->SetThreshold(threshold);
    return body;
}

}  // namespace

bool IsPossibleStep(TransferPhase from, TransferPhase to) {
    using Phase = TransferPhase;
    if (to == Phase::Unscanned || to == Phase::Abandoned) {
        return true;
    }
    switch (from) {
        case Phase::Unscanned:
            return to == Phase::Checking || to == Phase::PassThrough;
        case Phase::Checking:
            return to == Phase::PassThrough || to == Phase::Holding;
        case Phase::Holding:
            return to == Phase::Flowing || to == Phase::Scanning || to == Phase::Deciding;
        case Phase::Flowing:
            return to == Phase::PassThrough || to == Phase::Dripfeeding || to == Phase::Releasing;
        case Phase::Scanning:
            return to == Phase::Dripfeeding || to == Phase::Deciding;
        case Phase::Dripfeeding:
        case Phase::Deciding:
            return to == Phase::Releasing;
        case Phase::PassThrough:
        case Phase::Releasing:
        case Phase::Abandoned:
            break;
    }
    return false;
}

std::u16string StripContentTypeParameters(const std::u16string& text) {
    return text.substr(0, text.find(u';'));
}

void AppendProgressField(std::u16string& text, const char16_t* name, const std::u16string& value) {
    if (!text.empty()) {
        text += u',';
    }
    AppendFormatW(text, u"%s=%s", name, value.c_str());
}

void AppendProgressNumber(std::u16string& text, const char16_t* name, uint64_t value) {
    AppendProgressField(text, name, Utf8ToWide(std::to_string(value)));
}

HttpScanContext::HttpScanContext(ScanPlugin& plugin, uint32_t sessionKey, uint64_t spoolThreshold,
                                 bool scanEnabled)
    : ScanContext(plugin, sessionKey, u"HTTP"),
      spoolThreshold_(spoolThreshold),
      body_(NewBody(spoolThreshold)) {
    ScanEnabled = scanEnabled;
    plugin.AddHttpInProgress(1);
}

HttpScanContext::~HttpScanContext() {
    Plugin().AddHttpInProgress(-1);
}

void HttpScanContext::Reset() {
    {
        // One acquisition for every copy: the lock is shared by all connections.
        const ReadLockGuard lock(Plugin().SettingsLock());
        TakeScanSnapshotLocked();
        http_ = Plugin().Settings().Http;
        ScanEnabled = EngineReady && http_.Enabled;
    }
    BeginNextTransfer();
    url_.clear();
    contentType_.clear();
    EnterPhase(TransferPhase::Unscanned);
    largeBody_ = false;
    contentLength_.reset();
    progress_ = {};
    savedHeaders_.clear();
    spooled_ = 0;
    // A scan still reading the body keeps its share; this transfer gets a fresh one.
    if (body_.use_count() == 1) {
        body_->Reset();
    } else {
        body_ = NewBody(spoolThreshold_);
    }
}

FilterAnswer HttpScanContext::OnRequestHeaders(FilterConnection connection) {
    if (!ScanEnabled) {
        EnterPhase(TransferPhase::Unscanned);
        return FilterAnswer::Pass;
    }
    Reset();
    if (ScanEnabled) {
        EnterPhase(TransferPhase::Checking);
    }
    ReadRequestIdentity(connection);
    const auto url = HTTPFilterHost::ReadText(connection, FilterProperty::kUrl);
    if (!url) {
        Abandon(connection, u"Unable to retrieve URL from host, aborting");
        return FilterAnswer::Pass;
    }
    url_ = *url;
    auto connectionHeader =
        HTTPFilterHost::ReadText(connection, FilterProperty::kRequestHeader, u"Connection");
    if (!connectionHeader) {
        connectionHeader = HTTPFilterHost::ReadText(connection, FilterProperty::kRequestHeader,
                                                    u"Proxy-Connection");
    }
    if (connectionHeader) {
        MakeUpperW(*connectionHeader);
        progress_.enabled = connectionHeader->find(u"PROGRESS") != std::u16string::npos;
    }
    if (http_.DoNotScanSitesInList && IsSiteWhitelisted(connection)) {
        return FilterAnswer::Pass;
    }
    if (phase_ == TransferPhase::Abandoned) {
        return FilterAnswer::Pass;
    }
    Log(kLogTrace, u"URL %s will be scanned", url_.c_str());
    // Whole bodies only: a part cannot be scanned. A partial answer (206) then passes unscanned.
    if (!HTTPFilterHost::SetProperty(connection, FilterProperty::kRequestHeader, u"Range", u"",
                                     1)) {
        Log(kLogWarning, u"Unable to remove the Range header from the request");
    }
    return FilterAnswer::Pass;
}

void HttpScanContext::ReadRequestIdentity(FilterConnection connection) {
    if (const auto user = HTTPFilterHost::ReadProperty(connection, FilterProperty::kUser)) {
        FetchUserName(user->AsUInt32(), Identity.UserName);
    }
    if (const auto client = HTTPFilterHost::ReadText(connection, FilterProperty::kConnectionText)) {
        Identity.ClientText = *client;
    }
}

bool HttpScanContext::IsSiteWhitelisted(FilterConnection connection) {
    const auto site = HTTPFilterHost::ReadText(connection, FilterProperty::kServerName);
    if (!site) {
        Abandon(connection, u"Unable to retrieve Server from host, aborting");
        return false;
    }
    Log(kLogTrace, u"Checking scanning whitelist for site \"%s\"", site->c_str());
    if (IsInHostList(http_.NoScanSitesList, u"Site", *site).value_or(false)) {
        EnterPhase(TransferPhase::PassThrough);
        Log(kLogTrace, u"Site \"%s\" is whitelisted and will not be scanned", site->c_str());
        return true;
    }
    return false;
}

FilterAnswer HttpScanContext::OnRequestData() {
    if (phase_ == TransferPhase::Checking) {
        progress_.state = ProgressState::Sending;
    }
    return FilterAnswer::Pass;
}

FilterAnswer HttpScanContext::OnResponseHeaders(FilterConnection connection, uint32_t status,
                                                const uint8_t* data, uint32_t length) {
    if (phase_ == TransferPhase::Abandoned) {
        return FilterAnswer::Hold;
    }
    if (phase_ != TransferPhase::Checking) {
        return FilterAnswer::Pass;
    }
    if (status != kStatusOk) {
        Log(kLogTrace, u"Response code %u is not scanned, whitelisting", status);
        EnterPhase(TransferPhase::PassThrough);
        return FilterAnswer::Pass;
    }
    CheckContentType(connection);
    if (phase_ == TransferPhase::PassThrough) {
        Log(kLogTrace, u"URL %s whitelisted by content type (%s)", url_.c_str(),
            contentType_.c_str());
        return FilterAnswer::Pass;
    }
    if (const auto block =
            HTTPFilterHost::ReadText(connection, FilterProperty::kResponseHeaderBlock, u"")) {
        savedHeaders_ = *block;
    } else if (progress_.enabled) {
        // The reports replace the header block, and there would be none to put back.
        Log(kLogWarning, u"Unable to read the response headers; no progress reports");
        progress_.enabled = false;
    }
    EnterPhase(TransferPhase::Holding);
    if (const auto header = HTTPFilterHost::ReadText(connection, FilterProperty::kResponseHeader,
                                                     u"Content-Length")) {
        contentLength_ = ParseDecimal(*header);
        largeBody_ = contentLength_.value_or(0) > kLargeBodyBytes;
    }
    if (length != 0 && !Spool(connection, data, length)) {
        return FilterAnswer::Hold;
    }
    if (progress_.enabled) {
        SendProgress(connection, ProgressState::Receiving);
    }
    return FilterAnswer::Hold;
}

void HttpScanContext::CheckContentType(FilterConnection connection) {
    const auto header =
        HTTPFilterHost::ReadText(connection, FilterProperty::kResponseHeader, u"Content-Type");
    if (!header) {
        Log(kLogTrace, u"No Content-Type header in response");
        return;
    }
    contentType_ = StripContentTypeParameters(*header);
    MakeLowerW(contentType_);
    if (!http_.ScanIgnoreTypesInList) {
        return;
    }
    Log(kLogTrace, u"Checking content type (%s) in list %s", contentType_.c_str(),
        http_.ScanIgnoreTypesList.c_str());
    const auto listed = IsInHostList(http_.ScanIgnoreTypesList, u"CType", contentType_);
    if (!listed) {
        Log(kLogWarning, u"ResolveEmbeddedScriptAsType failed checking content type whitelist");
        return;
    }
    if ((*listed && http_.TypeScanMode == kTypeModeAllButListed) ||
        (!*listed && http_.TypeScanMode == kTypeModeOnlyListed)) {
        EnterPhase(TransferPhase::PassThrough);
    }
}

FilterAnswer HttpScanContext::OnResponseData(FilterConnection connection, const uint8_t* data,
                                             uint32_t length) {
    switch (phase_) {
        case TransferPhase::PassThrough:
            if (length == 0) {
                Reset();
            }
            return FilterAnswer::Pass;
        case TransferPhase::Holding:
        case TransferPhase::Flowing:
            break;
        case TransferPhase::Scanning:
        case TransferPhase::Dripfeeding:
        case TransferPhase::Deciding:
        case TransferPhase::Releasing:
        case TransferPhase::Abandoned:
            return FilterAnswer::Hold;
        case TransferPhase::Unscanned:
        case TransferPhase::Checking:
            return FilterAnswer::Pass;
    }
    RaiseAtFaultPoint(FaultPoint::kHttpResponseData);
    if (length == 0) {
        StartScan(connection);
        return FilterAnswer::Hold;
    }
    if (!Spool(connection, data, length) || SkipBigBody(connection)) {
        return FilterAnswer::Hold;
    }
    if (progress_.enabled) {
        SendProgress(connection, ProgressState::Receiving);
        return FilterAnswer::Hold;
    }
    largeBody_ = largeBody_ || spooled_ > kLargeBodyBytes;
    if (largeBody_) {
        FlowEarly(connection);
    }
    return FilterAnswer::Hold;
}

bool HttpScanContext::Spool(FilterConnection connection, const uint8_t* data, uint32_t length) {
    if (body_->Write(data, length) == length) {
        spooled_ += length;
        return true;
    }
    Abandon(connection, u"Unable to hold the response body, aborting");
    return false;
}

bool HttpScanContext::SkipBigBody(FilterConnection connection) {
    if (!Options.IsBigFile(spooled_)) {
        return false;
    }
    Log(kLogTrace, u"File skipped - over size threshold for scanning");
    // The rest passes through the host, so what is held must have gone out whole before.
    if ((HeadSent() || SendResponseHead(connection, nullptr, 0)) &&
        SendHeld(connection, std::numeric_limits<int64_t>::max())) {
        EnterPhase(TransferPhase::PassThrough);
    }
    return true;
}

void HttpScanContext::FlowEarly(FilterConnection connection) {
    if (!HeadSent() && !SendResponseHead(connection, nullptr, 0)) {
        return;
    }
    const auto size = static_cast<int64_t>(spooled_);
    const int64_t allowance = size / 4 + size / 2 - static_cast<int64_t>(body_->GetReadPosition());
    SendHeld(connection, allowance);
}

bool HttpScanContext::SendHeld(FilterConnection connection, int64_t allowance) {
    uint8_t piece[kSendPieceBytes];
    while (allowance > 0) {
        const auto wanted =
            static_cast<size_t>(std::min<int64_t>(int64_t{kSendPieceBytes}, allowance));
        const size_t read = body_->Read(piece, wanted);
        if (read == 0 && body_->GetReadPosition() < spooled_) {
            Abandon(connection, kUnreadableBody);
            return false;
        }
        if (read == 0) {
            break;
        }
        if (!HTTPFilterHost::SendData(connection, piece, static_cast<uint32_t>(read))) {
            AbandonRefusedSend(connection);
            return false;
        }
        allowance -= static_cast<int64_t>(read);
    }
    return true;
}

bool HttpScanContext::SendResponseHead(FilterConnection connection, const uint8_t* body,
                                       uint32_t length) {
    // In progress mode the block still holds the last report.
    const bool headersReady =
        !progress_.enabled ||
        HTTPFilterHost::WriteText(connection, FilterProperty::kResponseHeaderBlock, u"",
                                  savedHeaders_);
    if (!headersReady || !HTTPFilterHost::SendResponse(connection, kStatusOk, body, length)) {
        AbandonRefusedSend(connection);
        return false;
    }
    EnterPhase(PhaseAfterHead());
    return true;
}

void HttpScanContext::SendProgress(FilterConnection connection, ProgressState state) {
    const bool changed = state != progress_.state;
    progress_.state = state;
    const uint32_t now = TickCount();
    if (progress_.lastTick != 0 && !changed &&
        now - progress_.lastTick < kProgressIntervalMilliseconds) {
        return;
    }
    progress_.lastTick = now;
    std::u16string text;
    if (changed) {
        AppendProgressField(text, u"state", ProgressStateText(state));
    }
    if (state == ProgressState::Processing) {
        progress_.percent += kPercentStep;
        AppendProgressNumber(text, u"percent", progress_.percent);
    } else {
        AppendProgressNumber(text, u"bytes", spooled_);
        if (contentLength_ && !progress_.sizeReported) {
            AppendProgressNumber(text, u"size", *contentLength_);
            progress_.sizeReported = true;
        }
    }
    if (!progress_.agentReported) {
        AppendProgressField(text, u"agent", u"\"Halvorn\"");
        progress_.agentReported = true;
    }
    HeaderList report;
    report.Set(u"Progress", text);
    // A report the host does not take is only a report missed: the response itself is intact.
    if (HTTPFilterHost::WriteText(connection, FilterProperty::kResponseHeaderBlock, u"",
                                  report.Build()) &&
        !HTTPFilterHost::SendResponse(connection, kStatusProgress, nullptr, 0)) {
        Log(kLogTrace, u"Progress report not sent");
    }
}

void HttpScanContext::StartScan(FilterConnection connection) {
    const uint64_t size = spooled_;
    if (size == 0) {
        Log(kLogTrace, u"Empty resource URL %s, nothing to scan, returning", url_.c_str());
        EnterPhase(TransferPhase::Deciding);
        SendAllHeldData(connection);
        if (phase_ != TransferPhase::Abandoned) {
            EndTransfer(connection, TransferEnd::Delivered);
        }
        return;
    }
    const uint32_t flags = GetHeuristicScanFlags() | kScanBaseFlags;
    ScanStart start(Plugin(),
                    std::make_shared<ScanJob>(*this, CurrentTransfer(), connection, body_));
    RaiseAtFaultPoint(FaultPoint::kScanStarting);
    Plugin().CountHttpScan();
    Log(kLogTrace, u"Scanning resource URL %s (%s)", url_.c_str(),
        FormatByteSizeW(static_cast<int64_t>(size)).c_str());
    const bool file = body_->GetMode() == SpoolBuffer::Mode::File;
    uint32_t scanId = 0;
    const ExportResult status = CallEngine(start.EngineContext(), flags, scanId);
    if (status != kExportSucceeded) {
        CompleteScan(connection, RefusedScan(start, status, url_));
        return;
    }
    start.HandOver();
    ScanId = scanId;
    EnterPhase(HeadSent() ? TransferPhase::Dripfeeding : TransferPhase::Scanning);
    Log(kLogTrace, file ? u"file scan id %u" : u"memory scan id %u", ScanId);
    if (progress_.enabled) {
        SendProgress(connection, ProgressState::Processing);
    } else if (file) {
        RequestDripfeed(connection);
    }
}

ExportResult HttpScanContext::CallEngine(void* engineContext, uint32_t flags, uint32_t& scanId) {
    if (body_->GetMode() == SpoolBuffer::Mode::File) {
        body_->CloseWriteHandle();
        return ScanFile(body_->Path(), engineContext, &scanId, nullptr);
    }
    const ByteBuffer& memory = body_->Memory();
    if (memory.Length() > std::numeric_limits<uint32_t>::max()) {
        return kExportInvalidArgument;
    }
    return EngineLibrary::ScanMemory(memory.Data(), static_cast<uint32_t>(memory.Length()), flags,
                                     engineContext, &scanId, nullptr);
}

void HttpScanContext::RequestDripfeed(FilterConnection connection) {
    const uint32_t ticket =
        ScanContinuations::Add({ScanContextRef::Share(*this), CurrentTransfer(), ScanId, {}});
    // Without the dripfeed the client only waits longer for the decision.
    if (!HTTPFilterRequestCallback(connection, HostDripfeedCallbackFunc, ticket, nullptr,
                                   kDripfeedDelayMilliseconds)) {
        ScanContinuations::Take(ticket);
    }
}

void HttpScanContext::Dripfeed(FilterConnection connection, const ScanContinuation& continuation) {
    AbortIfResultRefused(connection);
    if (continuation.Transfer != CurrentTransfer() || !IsScanning() || ScanId == 0 ||
        ScanId != continuation.ScanId) {
        return;
    }
    if (SendNextChunk(connection, true)) {
        RequestDripfeed(connection);
    }
}

void HttpScanContext::FinishScan(FilterConnection connection,
                                 const ScanContinuation& continuation) {
    if (continuation.Transfer != CurrentTransfer() || !IsScanning()) {
        Log(kLogTrace, u"Scan result for a transfer that has ended, ignored");
        return;
    }
    CompleteScan(connection, continuation.Outcome);
}

void HttpScanContext::OnClose() {
    if (ScanId != 0) {
        Log(kLogTrace, u"cancelling scan id %u", ScanId);
        EngineLibrary::CancelScan(ScanId);
    }
    Reset();
}

void HttpScanContext::Abandon(FilterConnection connection, const char16_t* reason) {
    Log(kLogError, u"%s", reason);
    EndTransfer(connection, TransferEnd::Aborted);
}

void HttpScanContext::AbandonRefusedSend(FilterConnection connection) {
    Abandon(connection, u"Unable to send the response to the client, aborting");
}

void HttpScanContext::EndTransfer(FilterConnection connection, TransferEnd end) {
    if (end == TransferEnd::Aborted && IsScanning() && ScanId != 0) {
        EngineLibrary::CancelScan(ScanId);
    }
    Reset();
    if (end == TransferEnd::Delivered) {
        return;
    }
    EnterPhase(TransferPhase::Abandoned);
    if (!HTTPFilterHost::AbortConnection(connection)) {
        Log(kLogError, u"The host did not abort the connection");
    }
}

void HttpScanContext::EnterPhase(TransferPhase next) {
    if (!IsPossibleStep(phase_, next)) {
        throw std::logic_error("no step of an HTTP transfer from phase " +
                               std::to_string(static_cast<int>(phase_)) + " to " +
                               std::to_string(static_cast<int>(next)));
    }
    phase_ = next;
}

TransferPhase HttpScanContext::PhaseAfterHead() const {
    switch (phase_) {
        case TransferPhase::Scanning:
            return TransferPhase::Dripfeeding;
        case TransferPhase::Deciding:
            return TransferPhase::Releasing;
        default:
            return TransferPhase::Flowing;
    }
}

bool HttpScanContext::HeadSent() const {
    return phase_ == TransferPhase::Flowing || phase_ == TransferPhase::Dripfeeding ||
           phase_ == TransferPhase::Releasing;
}

bool HttpScanContext::IsScanning() const {
    return phase_ == TransferPhase::Scanning || phase_ == TransferPhase::Dripfeeding;
}

bool HttpScanContext::HoldsResponse() const {
    switch (phase_) {
        case TransferPhase::Holding:
        case TransferPhase::Flowing:
        case TransferPhase::Scanning:
        case TransferPhase::Dripfeeding:
        case TransferPhase::Deciding:
        case TransferPhase::Releasing:
            return true;
        case TransferPhase::Unscanned:
        case TransferPhase::Checking:
        case TransferPhase::PassThrough:
        case TransferPhase::Abandoned:
            break;
    }
    return false;
}

void HttpScanContext::AbortIfResultRefused(FilterConnection connection) {
    if (!IsScanning() || refusedTransfer_.load() != CurrentTransfer()) {
        return;
    }
    // That scan has ended: there is nothing to cancel.
    ScanId = 0;
    Abandon(connection, u"The scan result could not be brought back to the connection, aborting");
}

FilterAnswer HttpScanContext::AnswerFailedStep(FilterConnection connection) {
    if (phase_ == TransferPhase::Abandoned) {
        return FilterAnswer::Hold;
    }
    if (!HoldsResponse()) {
        return FilterAnswer::Pass;
    }
    Abandon(connection, u"The held response cannot be completed, aborting");
    return FilterAnswer::Hold;
}

void HttpScanContext::OnEngineEvent(ScanJob& job, uint32_t code,
                                    const EngineEventParameters& parameters) {
    LogEngineEvent(job, code, parameters);
    switch (code) {
        case kEngineEventThreatFound:
        case kEngineEventThreatDetected:
            RecordThreat(job, parameters);
            job.Identity.Log(Plugin(), kLogWarning, u"Virus (%s) detected",
                             job.Outcome.DetectedName.c_str());
            CountThreat(ScanProtocol::Http, job.Outcome.DetectedType, job.Outcome.DetectedLevel,
                        true);
            break;
        case kEngineEventDisinfected:
            job.Identity.Log(Plugin(), kLogTrace, u"EVENT_DISINFECTED");
            break;
        case kEngineEventScanResult:
            job.Outcome.Result = static_cast<int32_t>(parameters[0]);
            if (!EndEngineResult(job, [](FilterConnection connection, uint32_t ticket) {
                    return HTTPFilterHost::RequestCallbackStatus(connection, HTTPScanResultCallback,
                                                                 ticket, nullptr, 0);
                })) {
                // The held body would never go out; the connection's own thread aborts the
                // transfer.
                refusedTransfer_.store(job.Transfer);
            }
            break;
        default:
            break;
    }
}

}  // namespace qnd
