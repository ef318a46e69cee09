#include "scanner/mail/Pop3Notice.h"

#include <array>

#include "framework/util/PlaceholderFill.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

constexpr std::string_view kNoticeTemplate =
    "Subject: ${SUBJECT} - Message infected with ${VIRUS}\r\nDate: ${DATE}\r\nFrom: ${FROM}\r\n"
    "To: ${TO}\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nThis message was blocked by "
    "Quendal AntiVirus for Halvorn because it contained the virus ${VIRUS}\r\n.\r\n";

std::string FieldOr(const MailHeader& header, std::string_view name, std::u16string_view absent) {
    const auto value = header.Field(name);
    return WideToUtf8(value && !value->empty() ? *value : absent);
}

// Texts from outside go in as one line each.
std::string OneLine(std::u16string_view text) {
    return WideToUtf8(SanitizeHeaderText(text, MailHeader::kMaxValueUnits));
}

}  // namespace

std::string BuildInfectedNotice(std::u16string_view virus, std::u16string_view date,
                                const MailHeader& blocked) {
    const std::array<PlaceholderValue, 5> values = {{
        {"VIRUS", OneLine(virus)},
        {"DATE", OneLine(date)},
        {"SUBJECT", FieldOr(blocked, "Subject", u"[No Subject]")},
        {"FROM", FieldOr(blocked, "From", u"[unknown]")},
        {"TO", FieldOr(blocked, "To", u"[unknown]")},
    }};
    return FillPlaceholders(kNoticeTemplate, values);
}

}  // namespace qnd
