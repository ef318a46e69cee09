// The updater's journal as it reaches the component's journal callback while a download runs:
// any events, values and file names. A poll says stop exactly once an error action came, every
// other event says go on, a download's status names the file whole, and each event reaches the
// linked console as one update-event message ending with the file's name when it has one.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/host/ConsoleConnections.h"
#include "framework/host/HostInterfaces.h"
#include "fuzz/FuzzSupport.h"
#include "interfaces/engine/UpdaterInterface.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "platform/TextConversion.h"
#include "protocol/ConsoleMessageCode.h"
#include "protocol/UpdaterEventType.h"
#include "scanner/ScanPlugin.h"
#include "scanner/update/UpdaterJournal.h"

namespace {

using qnd::fuzz::Check;

constexpr qnd::ConnectionId kConsole = 7;

struct Plugin : qnd::ScanPlugin {};

// The one console linked to the component.
struct Console {
    Console() {
        qnd::HostCommunications::Bind(qnd::OfferedInterfaceRecord::For(link).Data());
        qnd::AddConsoleConnection(kConsole);
    }
    qnd::HostCommunicationsFake link;
};

std::vector<uint8_t> WideTextValue(const std::u16string& text) {
    std::vector<uint8_t> value{6};
    for (const char16_t unit : text) {
        value.push_back(static_cast<uint8_t>(unit));
        value.push_back(static_cast<uint8_t>(unit >> 8));
    }
    value.insert(value.end(), {0, 0});
    return value;
}

void CheckMessage(const Console& console, uint32_t eventType, const std::u16string& text) {
    const auto sends = console.link.Sends();
    Check(sends.size() == 1 && sends[0].connection == kConsole,
          "each event reaches the console once");
    const std::vector<uint8_t>& bytes = sends[0].bytes;
    Check(bytes.size() >= 10 && (bytes[8] << 8 | bytes[9]) == qnd::kMessageUpdateEvent,
          "as an update-event message");
    if (eventType == qnd::kUpdaterEventAction) {
        const std::vector<uint8_t> value = WideTextValue(text);
        Check(bytes.size() >= value.size() &&
                  std::equal(value.rbegin(), value.rend(), bytes.rbegin()),
              "ending with the file's name whole");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Console console;
    qnd::fuzz::FuzzInput input(data, size);
    Plugin plugin;
    bool errorCame = false;
    for (int events = 0; events < 16 && !input.Empty(); ++events) {
        const uint32_t eventType = input.Byte() % 8;
        const uint8_t choice = input.Byte();
        const uint32_t value = choice & 1 ? input.Number() : input.Byte() + 100u * (choice >> 7);
        std::u16string text = qnd::Utf8ToWide(input.ShortPiece());
        text = text.substr(0, text.find(u'\0'));
        const qnd::UpdaterJournalRecord record{value, choice & 2 ? nullptr : text.c_str()};
        if (choice & 2) {
            text.clear();
        }
        console.link.ClearRecords();

        const uint32_t answer = qnd::HandleUpdaterJournal(plugin, eventType, record);
        if (eventType == qnd::kUpdaterEventPoll) {
            Check(answer == (errorCame ? 0u : 1u), "a poll says stop exactly once an error came");
            Check(console.link.Sends().empty(), "a poll sends nothing");
            continue;
        }
        Check(answer == 1, "every other event says go on");
        CheckMessage(console, eventType, text);
        if (eventType == qnd::kUpdaterEventAction) {
            errorCame = errorCame || (value >= qnd::kUpdaterActionFirstError &&
                                      value <= qnd::kUpdaterActionLastError);
            if (value == qnd::kUpdaterActionDownloading) {
                Check(plugin.Update().StatusText == u"Downloading file: " + text,
                      "a download's status names the file whole");
            }
        }
    }
    console.link.ClearRecords();
    return 0;
}
