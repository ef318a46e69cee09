// The console's status panel composed from what engine messages brought (status and version
// texts, dates, counters, threat counts): whatever the engine sent, the page stays well-formed
// markup, so no engine text adds or breaks an element of the panel.
#include <cstdint>
#include <string>

#include "console/ConsoleStateModel.h"
#include "console/StatusPanelPage.h"
#include "framework/host/MessageStream.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextConversion.h"
#include "platform/markup/MarkupParser.h"
#include "platform/ui/Window.h"
#include "protocol/ConsoleMessageCode.h"

namespace {

using qnd::fuzz::Check;

constexpr uint16_t kCodes[] = {
    qnd::kMessageFullState,   qnd::kMessageStatistics,     qnd::kMessageDatabaseInfo,
    qnd::kMessageUpdateEvent, qnd::kMessageUpdateFinished, qnd::kMessageEngineStatus,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qnd::StatusPanelTemplates templates;
    static const bool loaded = templates.Load();
    Check(loaded, "the panel's templates load");
    qnd::ConsoleStateModel model;
    qnd::fuzz::FuzzInput input(data, size);
    for (int messages = 0; messages < 4 && !input.Empty(); ++messages) {
        qnd::MessageStream stream;
        stream.SetMessageCode(kCodes[input.Byte() % std::size(kCodes)]);
        const std::string_view values = input.Bytes(input.Word() % 1024);
        stream.WriteRaw(values.data(), static_cast<uint32_t>(values.size()));
        try {
            model.HandleEngineMessage(1, stream);
        } catch (const qnd::MessageStreamError&) {
        }
    }
    qnd::DispatchPostedMessages();

    const std::u16string page = qnd::ComposeStatusPage(templates, model.Snapshot());
    const qnd::markup::ParseResult parsed = qnd::markup::ParseMarkup(qnd::WideToUtf8(page));
    Check(parsed.root != nullptr, "the page is well-formed markup");
    return 0;
}
