// Server lines and message pieces through the POP3 filter as the stand-in host plays a session:
// whatever the server sends, the client receives an answer and the session ends in time.
#include <chrono>
#include <cstdint>
#include <string>

#include "fuzz/FilterTargetComponent.h"
#include "fuzz/FuzzSupport.h"
#include "outside/host/POP3FilterHostFake.h"
#include "outside/host/Pop3Download.h"
#include "platform/TextConversion.h"

namespace {

using qnd::fuzz::Check;

constexpr char kEnd[] = "\r\n.\r\n";

struct Proxy {
    qnd::POP3FilterHostFake pop3Host;
    qnd::fuzz::FilterTargetComponent component{{&pop3Host}};
};

qnd::Pop3SessionScript SessionFrom(qnd::fuzz::FuzzInput& input) {
    qnd::Pop3SessionScript script;
    for (uint8_t commands = input.Byte() % 3 + 1; commands > 0 && !input.Empty(); --commands) {
        qnd::Pop3Command command;
        // 1 asks for capabilities, 4 retrieves a message; others are passed on.
        command.code = input.Byte() % 6;
        command.serverResponse = qnd::Utf8ToWide(input.ShortPiece());
        for (uint8_t pieces = input.Byte() % 6; pieces > 0; --pieces) {
            command.messageChunks.emplace_back(input.Bytes(input.Word() % 8192 + 1));
        }
        if (!command.messageChunks.empty()) {
            command.messageChunks.emplace_back(kEnd);
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Destroyed at exit before the libraries the host loaded, so that every thread has ended.
    static Proxy proxy;
    qnd::fuzz::FuzzInput input(data, size);
    qnd::Pop3Download download(proxy.pop3Host, SessionFrom(input));
    // Most sessions end their last message by then; the client leaves either way.
    download.WaitReceivedEnd(kEnd, std::chrono::milliseconds(200));
    download.Close();
    Check(download.WaitClosed(), "the session ends");
    proxy.component.running.ClearRecords();
    return 0;
}
