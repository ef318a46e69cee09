// The notice a POP3 client gets in place of a blocked message, built from the blocked message's
// header and the threat name the engine gave: whatever they hold, every value stays on its
// line, and the notice ends with the one end-of-data line.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/util/MailHeader.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextConversion.h"
#include "scanner/mail/Pop3Notice.h"

namespace {

using qnd::fuzz::Check;

constexpr std::string_view kEndOfData = "\r\n.\r\n";
// Subject, Date, From, To, Content-Type, the blank line, the text and the end-of-data line.
constexpr size_t kLines = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnd::fuzz::FuzzInput input(data, size);
    const std::u16string virus = qnd::Utf8ToWide(input.ShortPiece());
    const std::u16string date = qnd::Utf8ToWide(input.ShortPiece());
    const qnd::MailHeader header = qnd::MailHeader::Read(input.Rest());

    const std::string notice = qnd::BuildInfectedNotice(virus, date, header);
    Check(notice.ends_with(kEndOfData), "the notice ends with the end-of-data line");
    Check(notice.find(kEndOfData) == notice.size() - kEndOfData.size(),
          "no end-of-data line before the end");
    size_t lines = 0;
    for (size_t at = 0; at < notice.size(); ++at) {
        if (notice[at] == '\n' || notice[at] == '\r') {
            Check(notice.compare(at, 2, "\r\n") == 0, "every line ends with CR LF");
            ++at;
            ++lines;
        }
    }
    Check(lines == kLines, "every value stays on its line");
    return 0;
}
