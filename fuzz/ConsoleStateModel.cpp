// Engine messages as they reach the console: a message is applied whole, and one the model
// refuses leaves every part of its state as it was.
#include <cstdint>
#include <string>

#include "console/ConsoleStateModel.h"
#include "framework/host/MessageStream.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ui/Window.h"
#include "protocol/ConsoleMessageCode.h"

namespace {

using qnd::fuzz::Check;

// Compares field by field, so a field added to the state has to be added here, or a change to it
// goes unnoticed.
bool SameState(const qnd::ConsoleState& a, const qnd::ConsoleState& b) {
    return a.Engine == b.Engine && a.Configuration == b.Configuration && a.Database == b.Database &&
           a.Settings == b.Settings && a.Activity == b.Activity && a.Rights == b.Rights &&
           a.DataListAvailable == b.DataListAvailable;
}

constexpr uint16_t kCodes[] = {
    qnd::kMessageFullState,    qnd::kMessageStatistics,     qnd::kMessageSettings,
    qnd::kMessageDatabaseInfo, qnd::kMessageUpdateEvent,    qnd::kMessageUpdateFinished,
    qnd::kMessageEngineStatus, qnd::kMessageBlockPageSaved, qnd::kMessageUpdateStarted,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept across inputs, so a message also meets the state that earlier ones left behind.
    static qnd::ConsoleStateModel model;
    qnd::fuzz::FuzzInput input(data, size);
    // The first byte picks the code modulo the table's size: with nine codes, 10 gives index 1,
    // the statistics message.
    const uint16_t code = kCodes[input.Byte() % std::size(kCodes)];
    const std::string_view values = input.Rest();
    qnd::MessageStream stream;
    stream.SetMessageCode(code);
    stream.WriteRaw(values.data(), static_cast<uint32_t>(values.size()));

    // Taken before the message is handled, as the reference for a refusal.
    const qnd::ConsoleState before = model.Snapshot();
    try {
        model.HandleEngineMessage(1, stream);
    } catch (const qnd::MessageStreamError&) {
        // Reached for a stream error alone; another exception type is not caught and ends the run.
        Check(SameState(model.Snapshot(), before), "a refused message changes nothing");
    }
    // Runs after refused messages as well as accepted ones, before the next input starts.
    qnd::DispatchPostedMessages();
    return 0;
}
