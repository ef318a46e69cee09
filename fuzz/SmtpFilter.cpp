// SMTP sessions through the SMTP filter as the stand-in host plays them, with what the host
// reports of the session (connection text, reply state and text, the message file's bytes):
// every message is answered once, and the filter's line joins the greeting (the replies before
// the first message) at most once.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/host/FilterProperties.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/MailHosts.h"
#include "outside/host/SmtpConnection.h"
#include "platform/TextConversion.h"

namespace {

using qnd::fuzz::Check;
namespace Property = qnd::FilterProperty;

constexpr char16_t kWatching[] = u"\nQuendal AntiVirus for Halvorn is watching you";

struct Proxy {
    qnd::fuzz::MailHosts mail;
    const std::filesystem::path messageFile = mail.messages.Path() / "message.eml";
    // Renewed for every input at the same place, so that its presets are dropped with it.
    std::optional<qnd::SmtpConnection> session;
};

void Preset(Proxy& proxy, uint32_t id, qnd::Value value) {
    proxy.mail.smtpHost.PresetProperty(proxy.session->Record(), id, u"", std::move(value));
}

size_t GreetingsJoined(const Proxy& proxy) {
    size_t joined = 0;
    for (const auto& write : proxy.mail.smtpHost.Writes()) {
        std::u16string text(write.data.size() / 2, u'\0');
        std::memcpy(text.data(), write.data.data(), text.size() * 2);
        joined += write.id == Property::kReplyText && text.ends_with(kWatching);
    }
    return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Destroyed at exit before the libraries the host loaded, so that every thread has ended.
    static Proxy proxy;
    qnd::fuzz::FuzzInput input(data, size);
    if (proxy.session) {
        proxy.mail.smtpHost.ForgetProperties(proxy.session->Record());
    }
    proxy.session.reset();
    proxy.session.emplace(proxy.mail.smtpHost, 1);

    const uint8_t present = input.Byte();
    const std::u16string sessionText = qnd::Utf8ToWide(input.ShortPiece());
    if (present & 1) {
        Preset(proxy, Property::kConnectionText,
               qnd::Value::String(qnd::Utf8ToWide(input.ShortPiece())));
    }
    if (present & 2) {
        Preset(proxy, Property::kSmtpReplyState, qnd::Value::Double(input.Byte() % 2));
    }
    if (present & 4) {
        Preset(proxy, Property::kReplyText,
               qnd::Value::String(qnd::Utf8ToWide(input.ShortPiece())));
    }
    if (present & 8) {
        Preset(proxy, Property::kMessagePath,
               qnd::Value::String(qnd::Utf8ToWide(proxy.messageFile.string())));
    }
    proxy.session->Start(sessionText);

    size_t messages = 0;
    while (!input.Empty() && messages < 3) {
        for (uint8_t responses = input.Byte() % 3; responses > 0; --responses) {
            proxy.session->ServerResponse();
        }
        Check(proxy.session->WaitIdle(), "the session's steps end");
        std::ofstream(proxy.messageFile, std::ios::binary | std::ios::trunc)
            << input.Bytes(input.Word() % 4096);
        proxy.session->Message();
        ++messages;
        Check(proxy.session->WaitAnswers(messages), "every message is answered");
        // The state the greeting had is over once a message has gone through.
        Preset(proxy, Property::kSmtpReplyState, qnd::Value::Double(1));
    }
    proxy.session->End();
    Check(proxy.session->WaitIdle(), "the session ends");
    Check(proxy.session->Answers().size() == messages, "every message is answered once");
    Check(GreetingsJoined(proxy) <= 1, "the filter's line joins the greeting at most once");
    proxy.mail.component.running.ClearRecords();
    return 0;
}
