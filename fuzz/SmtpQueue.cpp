// Messages in the host's SMTP queue as the stand-in queue hands them to the scanner, with the
// message file's name and bytes and the filter's mark as the host reports them: a marked message
// or one without a file name stays, and none is deleted twice.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/host/FilterProperties.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/MailHosts.h"
#include "platform/TextConversion.h"

namespace {

using qnd::fuzz::Check;
namespace fs = std::filesystem;

constexpr char16_t kMark[] = u"QuendalAvScanned";

struct Queue {
    qnd::fuzz::MailHosts mail;
    // Every input's item at the same place, so that its presets are dropped with it.
    char item = 0;
};

// A name inside the scratch folder, whatever the input holds.
std::string FileName(std::string_view text) {
    std::string name(text);
    std::erase_if(name, [](char c) { return c == '/' || c == '\\' || c == '\0'; });
    return name.empty() || name == "." || name == ".." ? "message" : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Destroyed at exit before the libraries the host loaded, so that every thread has ended.
    static Queue queue;
    qnd::fuzz::FuzzInput input(data, size);
    qnd::SMTPQueueHostFake& host = queue.mail.queueHost;
    void* const item = &queue.item;
    host.ForgetProperties(item);

    const uint8_t present = input.Byte();
    const fs::path file = queue.mail.messages.Path() / FileName(input.ShortPiece());
    if (present & 1) {
        // The host's text for the path: the file's, or the input's own.
        const std::u16string path =
            present & 2 ? qnd::Utf8ToWide(file.string()) : qnd::Utf8ToWide(input.ShortPiece());
        host.PresetProperty(item, qnd::FilterProperty::kMessagePath, u"", qnd::Value::String(path));
    }
    const bool marked = present & 4;
    if (marked) {
        host.PresetProperty(item, qnd::FilterProperty::kMessageProperty, kMark,
                            qnd::Value::String(qnd::Utf8ToWide(input.ShortPiece())));
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << input.Rest();
    host.Queue(item, present & 8 ? qnd::SMTPQueueHostFake::kQueuedEvent : present >> 4);

    const size_t deleted = host.Deleted().size();
    Check(deleted <= 1, "a message is deleted at most once");
    Check(deleted == 0 || (present & 1 && !marked), "a marked or nameless message stays");
    std::error_code ignored;
    fs::remove(file, ignored);
    queue.mail.component.running.ClearRecords();
    return 0;
}
