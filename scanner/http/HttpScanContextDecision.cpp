// The decision on a scanned HTTP response and the release of its held body.
#include "framework/host/FilterProperties.h"
#include "framework/host/HTTPFilterHost.h"
#include "framework/util/TextFile.h"
#include "platform/TextConversion.h"
#include "protocol/BlockPageName.h"
#include "scanner/http/BlockPage.h"
#include "scanner/http/HttpScanContext.h"
#include "scanner/scripting/ScanResultRecord.h"
#include "scanner/scripting/ScriptEvents.h"

namespace qnd {
namespace {

constexpr uint32_t kStatusBlocked = 403;

}  // namespace

void HttpScanContext::CompleteScan(FilterConnection connection, const ScanOutcome& outcome) {
    // Read before the phase changes, because it picks the next phase and later tells whether a
    // block page can still go out.
    const bool headSent = HeadSent();
    EnterPhase(headSent ? TransferPhase::Releasing : TransferPhase::Deciding);
    ScanResultRecord event;
    // A dripfeed still waiting with the host finds no scan and stops.
    const ScanVerdict verdict = VerdictOn(outcome, [&](int32_t action) {
        // The record goes into the script event with the proposed action and the current result,
        // and both are read back from it afterwards. The log lines, the page choice and the page
        // text below therefore use the result as the event left it. The record is declared outside
        // the callback because its ResponseContent is still needed for the block page.
        event.Action = action;
        event.Result = LastResult;
        RaiseHTTPScanResultEvent(SessionText, connection, event);
        LastResult = event.Result;
        return event.Action;
    });
    switch (verdict) {
        case ScanVerdict::Release:
            Log(kLogNotable, u"%s has been scanned with result %u and is being let through",
                url_.c_str(), LastResult);
            SendAllHeldData(connection);
            break;
        case ScanVerdict::Block:
            if (headSent) {
                AbortBlocked(connection);
            } else {
                SendBlockPage(connection, event.ResponseContent.Str());
            }
            break;
        case ScanVerdict::None:
            // Nothing was found, so no block page; nor was the body cleared to go out.
            Abandon(connection, u"The scan could not finish, aborting");
            break;
    }
    // An aborted transfer has ended already.
    if (phase_ != TransferPhase::Abandoned) {
        EndTransfer(connection, TransferEnd::Delivered);
    }
    Log(kLogTrace, u"Scan complete, releasing scan object");
}

void HttpScanContext::SendBlockPage(FilterConnection connection,
                                    const std::u16string& scriptContent) {
    Log(kLogWarning,
        u"%s has been scanned and is not clean (result=%u, virus=\"%s\").  Sending error page",
        url_.c_str(), LastResult, DetectedName.c_str());
    RespondWithBlockPage(connection, scriptContent);
}

// Once the head is out, the status and headers can't be replaced by a block page, so cutting the
// connection is the way left to withhold the rest of the body.
void HttpScanContext::AbortBlocked(FilterConnection connection) {
    Log(kLogWarning,
        u"%s has been scanned and is not clean (result=%u, virus=\"%s\").  Aborting "
        u"connection, since response already sent",
        url_.c_str(), LastResult, DetectedName.c_str());
    EndTransfer(connection, TransferEnd::Aborted);
}

void HttpScanContext::RespondWithBlockPage(FilterConnection connection,
                                           const std::u16string& scriptContent) {
    const std::string page =
        FillBlockPage(BlockPageTemplate(scriptContent),
                      {DetectedName, url_, SessionText, DetectedType, DetectedLevel, LastResult});
    // The length is taken from the filled page in UTF-8 bytes, so the placeholders must be
    // replaced before the headers are built, and the headers set before the response is sent.
    const HeaderList headers = BlockPageHeaders(page.size());
    if (!HTTPFilterHost::WriteText(connection, FilterProperty::kResponseHeaderBlock, u"",
                                   headers.Build())) {
        Abandon(connection, u"Unable to set the block page headers, aborting");
        return;
    }
    // The page travels with the head, and the empty piece then ends the body. A refusal of the
    // first call skips the second, and either one aborts the transfer.
    if (!HTTPFilterHost::SendResponse(connection, kStatusBlocked,
                                      reinterpret_cast<const uint8_t*>(page.data()),
                                      static_cast<uint32_t>(page.size())) ||
        !HTTPFilterHost::SendData(connection, nullptr, 0)) {
        AbandonRefusedSend(connection);
    }
}

// The template is chosen in order: the script's own content, the page mapped to the result, the
// default page when that name fails the check, and the built-in page when the file gives no text.
std::string HttpScanContext::BlockPageTemplate(const std::u16string& scriptContent) const {
    if (!scriptContent.empty()) {
        return WideToUtf8(scriptContent);
    }
    std::u16string name = http_.GetBlockPageForResult(LastResult);
    if (!IsBlockPageName(name)) {
        Log(kLogWarning, u"Block page name \"%s\" is not a page name; using %s", name.c_str(),
            kDefaultBlockPage);
        name = kDefaultBlockPage;
    }
    std::string page = ReadFileToString(http_.BlockPages.Folder, name);
    return page.empty() ? std::string(kBuiltInBlockPage) : page;
}

bool HttpScanContext::SendNextChunk(FilterConnection connection, bool dripfeed) {
    // Counts the bytes not yet read. The subtraction is unsigned, so the read position must not
    // pass spooled_.
    const uint64_t held = spooled_ - body_->GetReadPosition();
    size_t wanted = kSendPieceBytes;
    // A dripfeed takes a tenth of what is left, at most one full piece. With 300 bytes left it
    // wants 30; with 9 left it wants 0, so the last few bytes wait for the decision.
    if (dripfeed && held / 10 <= kSendPieceBytes) {
        wanted = static_cast<size_t>(held / 10);
    }
    // An empty piece after the head would end the body early.
    if (dripfeed && wanted == 0 && HeadSent()) {
        return false;
    }
    uint8_t piece[kSendPieceBytes];
    const size_t read = wanted == 0 ? 0 : body_->Read(piece, wanted);
    // Reading nothing is an error only when bytes were still due. With held at 0 it is the normal
    // end of the body.
    if (read == 0 && wanted != 0 && held != 0) {
        Abandon(connection, kUnreadableBody);
        return false;
    }
    // The first piece goes out with the head, even when it is empty, as for a dripfeed of a body
    // under 10 bytes.
    if (!HeadSent()) {
        return SendResponseHead(connection, piece, static_cast<uint32_t>(read));
    }
    if (!HTTPFilterHost::SendData(connection, piece, static_cast<uint32_t>(read))) {
        AbandonRefusedSend(connection);
        return false;
    }
    // The empty piece ended the body.
    return read != 0;
}

// The loop stops after the empty piece that ends the body or after an abort; the caller tells them
// apart by the phase. A body one byte longer than a full piece takes three calls: the head with a
// full piece, one byte, then the empty piece. If a dripfeed has sent the head, the calls go on
// from the read position.
void HttpScanContext::SendAllHeldData(FilterConnection connection) {
    while (SendNextChunk(connection, false)) {
    }
}

}  // namespace qnd
