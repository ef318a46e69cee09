// Forwarders of the console's "HelpInterface": help files and their topics. Nothing happens, and
// 0 is the result, while an entry is missing.
#pragma once

#include <cstdint>

#include "framework/host/HostInterfaces.h"

namespace qnd::Help {

void RegisterHelpFile(const char16_t* path, const char16_t* helpSet);
uint32_t ShowTopic(const char16_t* helpSet, const char16_t* topic);

}  // namespace qnd::Help
