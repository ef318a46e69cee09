// The plain-text message a POP3 client receives in place of one that was blocked.
#pragma once

#include <string>
#include <string_view>

#include "framework/util/MailHeader.h"

namespace qnd {

// The notice in UTF-8 with the threat's name, the date and the blocked message's Subject, From
// and To ("[No Subject]" and "[unknown]" when absent or empty), each one line, filled in one pass.
// It ends with the end-of-data line.
std::string BuildInfectedNotice(std::u16string_view virus, std::u16string_view date,
                                const MailHeader& blocked);

}  // namespace qnd
