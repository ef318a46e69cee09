/*
 * Builds help addresses, forwards topic requests to the host and registers a help file by its full
 * path.
 */
#include "console/HelpTopics.h"

#include "console/Help.h"
#include "framework/util/ModuleInfo.h"
#include "framework/util/StringFormat.h"

namespace qnd {

std::u16string FormatHelpUrl(const char16_t* helpSet, const char16_t* topic) {
    std::u16string url;
    FormatStringW(url, u"help://%s/%s", helpSet, topic);
    return url;
}

uint32_t ShowHelpTopic(const char16_t* helpSet, const char16_t* topic) {
    return Help::ShowTopic(helpSet, topic);
}

void RegisterModuleHelpFile(const char16_t* fileName, const char16_t* helpSet) {
    const std::u16string folder = GetThisModuleFolderStrW();
    if (folder.empty()) {
        return;
    }
    // The two parts are joined with no separator added, so the folder has to end in one.
    Help::RegisterHelpFile((folder + fileName).c_str(), helpSet);
}

}  // namespace qnd
