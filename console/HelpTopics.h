// The console's help: its help file, registered from the module's folder, and its topics.
#pragma once

#include <cstdint>
#include <string>

namespace qnd {

// The help set the console registers its help file for.
inline constexpr char16_t kConsoleHelpSet[] = u"PELLMARK_QND";

// "help://<help set>/<topic>".
std::u16string FormatHelpUrl(const char16_t* helpSet, const char16_t* topic);
uint32_t ShowHelpTopic(const char16_t* helpSet, const char16_t* topic);
// Registers the file of that name in this module's folder; nothing when the folder is unknown.
void RegisterModuleHelpFile(const char16_t* fileName, const char16_t* helpSet);

}  // namespace qnd
