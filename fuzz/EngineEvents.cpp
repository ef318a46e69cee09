// The engine's scan events as they reach the component's event callback for a mail scan in
// flight, with any codes, numbers, object and threat texts: the scan keeps the last threat's
// name whole and the engine's result, every threat is counted once, the object's text reaches
// the log as text (never as a format), and events for no scan are answered 0.
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "framework/host/HostInterfaces.h"
#include "fuzz/FuzzSupport.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "platform/TextConversion.h"
#include "scanner/ScanJob.h"
#include "scanner/ScanPlugin.h"

namespace {

using qnd::fuzz::Check;

struct Plugin : qnd::ScanPlugin {};

// A mail scan's context, as the SMTP filter's takes the engine's events.
struct MailScan : qnd::ScanContext {
    explicit MailScan(qnd::ScanPlugin& plugin) : ScanContext(plugin, 1, u"SMTP") {}
    void OnEngineEvent(qnd::ScanJob& job, uint32_t code,
                       const qnd::EngineEventParameters& parameters) override {
        // Files the threats under the SMTP protocol, the same key that Detections looks up.
        TakeMailEngineEvent(job, code, parameters, qnd::ScanProtocol::Smtp);
    }
};

struct Logging : qnd::LoggingFake {
    Logging() { qnd::Logging::Bind(qnd::OfferedInterfaceRecord::For(*this).Data()); }
};

// Adds up the counts of all detection types for SMTP; a protocol with no entry yet counts as 0.
uint32_t Detections(qnd::ScanPlugin& plugin) {
    const auto& protocols = plugin.DetectionsByType().Protocols;
    const auto found = protocols.find(static_cast<uint32_t>(qnd::ScanProtocol::Smtp));
    if (found == protocols.end()) {
        return 0;
    }
    return std::accumulate(found->second.Counts.begin(), found->second.Counts.end(), 0u,
                           [](uint32_t sum, const auto& count) { return sum + count.second; });
}

// Looks for the text inside its quotes, so a shortened or reformatted object text does not match.
bool Logged(const qnd::LoggingFake& logging, const std::u16string& text) {
    for (const auto& line : logging.Lines()) {
        if (line.message.find(u"object=\"" + text + u"\"") != std::u16string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Logging logging;
    qnd::fuzz::FuzzInput input(data, size);
    // New for each input, so its detection counts start at zero and can be compared with this
    // run's threats.
    Plugin plugin;
    auto* context = new MailScan(plugin);
    auto job = std::make_shared<qnd::ScanJob>(*context, 0, nullptr, nullptr);
    // The creator's reference goes only once the job has been built on the context; the raw
    // pointer is not used after this.
    context->DropReference();
    // The returned pointer is what the events carry as their context, and it leads back to this
    // job.
    void* const engineContext = qnd::ScanJobs::Keep(job);

    uint32_t threats = 0;
    std::u16string lastThreat;
    bool ended = false;
    std::vector<std::u16string> texts;
    // Parameters point into these strings, and a reallocation between an event's two texts could
    // leave the first pointer dangling. 16 events with two texts each make 32, so a higher event
    // limit needs a larger reserve.
    texts.reserve(32);
    for (int events = 0; events < 16 && !input.Empty() && !ended; ++events) {
        // Bit 0 sends the event to no scan, bits 2 and 3 add the object's and the threat's text,
        // and bit 7 takes the code from one byte instead of four.
        const uint8_t choice = input.Byte();
        const uint32_t code = choice & 0x80 ? input.Byte() : input.Number();
        qnd::EngineEventParameters parameters{input.Number(), input.Number()};
        // The object's and the threat's texts, or none.
        for (const size_t text : {2, 3}) {
            if (choice & (1 << text)) {
                texts.push_back(qnd::Utf8ToWide(input.ShortPiece()));
                // The text is handed over as a zero-terminated pointer, so the copy compared later
                // must end at the first zero as well.
                texts.back() = texts.back().substr(0, texts.back().find(u'\0'));
                parameters[text] =
                    reinterpret_cast<qnd::EngineEventParameter>(texts.back().c_str());
            }
        }
        // Leaves only this event's lines to search; an earlier event with the same text would
        // otherwise satisfy the check.
        logging.ClearRecords();
        const bool forNoScan = choice & 1;
        // The address of a local variable serves as a context that was never kept as a scan.
        const uint32_t answer = qnd::HandleEngineEvent(
            plugin, code, parameters, forNoScan ? &threats : engineContext, qnd::RouteScanEvent);
        const bool scanEvent = code < qnd::kEngineScanEventLimit;
        if (forNoScan || !scanEvent) {
            Check(!scanEvent || answer == 0, "an event for no scan is answered 0");
            continue;
        }
        if (code == qnd::kEngineEventThreatFound || code == qnd::kEngineEventThreatDetected) {
            ++threats;
            // The threat's text is added after the object's, so it is the last one; a threat
            // without text clears the expected name.
            lastThreat = parameters[3] != 0 ? texts.back() : u"";
        }
        if (parameters[2] != 0) {
            // Steps back over the threat's text when there is one: with two texts in the list and
            // both from this event, the index is 2 - 1 - 1 = 0.
            Check(Logged(logging, texts[texts.size() - 1 - (parameters[3] != 0)]),
                  "the object's text is logged as it is");
        }
        if (code == qnd::kEngineEventScanResult) {
            Check(job->Outcome.Result == static_cast<int32_t>(parameters[0]),
                  "the scan keeps the engine's result");
            ended = true;
        }
    }
    // The job pointer held here keeps the outcome readable even after the result event has ended
    // the scan.
    Check(job->Outcome.DetectedName == lastThreat, "the scan keeps the last threat's name whole");
    Check(Detections(plugin) == threats, "every threat is counted once");
    // An input that ran out without a result event would leave its scan kept, so one is sent here,
    // after the checks on the outcome.
    if (!ended) {
        qnd::HandleEngineEvent(plugin, qnd::kEngineEventScanResult, {}, engineContext,
                               qnd::RouteScanEvent);
    }
    Check(qnd::ScanJobs::Count() == 0, "the result event ends the scan");
    logging.ClearRecords();
    return 0;
}
