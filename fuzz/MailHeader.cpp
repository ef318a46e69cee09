// A mail message's header as a server sends it: every field read comes back as one line free
// of control characters and within the length bound.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/util/MailHeader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const qnd::MailHeader header = qnd::MailHeader::Read(message);
    for (const char* name : {"Subject", "From", "To", "Date", "Message-ID", "X"}) {
        const std::optional<std::u16string> value = header.Field(name);
        if (!value) {
            continue;
        }
        qnd::fuzz::Check(value->size() <= qnd::MailHeader::kMaxValueUnits, "value within bound");
        for (const char16_t unit : *value) {
            const bool control =
                unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029;
            qnd::fuzz::Check(!control, "no control character or line break in a value");
        }
    }
    return 0;
}
