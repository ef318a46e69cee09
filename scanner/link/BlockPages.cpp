// The block-page files that consoles save and delete in the component's folder.
#include <optional>
#include <vector>

#include "framework/host/ConsoleConnectionRegistry.h"
#include "framework/util/FolderSearch.h"
#include "framework/util/NativePath.h"
#include "framework/util/StringTokenizer.h"
#include "platform/FolderFiles.h"
#include "platform/TextConversion.h"
#include "platform/WideChar.h"
#include "protocol/BlockPageMessages.h"
#include "protocol/BlockPageName.h"
#include "protocol/ConsoleMessage.h"
#include "protocol/ConsoleMessageCode.h"
#include "scanner/ScanPlugin.h"
#include "scanner/link/ConsoleRights.h"

namespace qnd {
namespace {

constexpr char16_t kPagePattern[] = u"*.html";

// Joins the folder's parts with backslashes, whichever delimiter stood between them. The search
// takes this form; the file calls get it through ToNativePath.
std::u16string PageFolderPath(const BlockPageList& pages) {
    return StringTokenizer(pages.Folder, PathDelimiters).JoinWith(u"\\");
}

// The spelling of the page's file in the folder when one matches it in another letter case,
// since consoles treat page names as case-insensitive and the file system does not.
std::u16string StoredPageName(const std::u16string& folder, const std::u16string& name) {
    // A search that fails counts as no match, and the name is then used as the console spelled it.
    // With "Blocked.html" in the folder, a request for "blocked.html" returns "Blocked.html", so a
    // save replaces that file instead of adding a second one.
    const std::optional<std::vector<FolderMatch>> matches = SearchFolder(folder, kPagePattern);
    if (matches) {
        for (const FolderMatch& match : *matches) {
            if (!match.isFolder && EqualsNoCase(match.name, name)) {
                return match.name;
            }
        }
    }
    return name;
}

void SendPageSaved(ConnectionId connection, bool saved) {
    SendMessage(connection,
                ConsoleMessage(kMessageBlockPageSaved, BlockPageSaved{saved ? 1U : 0U}));
}

}  // namespace

// Each way out sends the console one answer, and a missing right, a bad name and a failed write
// all give the same 0.
void ScanPlugin::SaveBlockPage(ConnectionId connection, const std::u16string& name,
                               const std::u16string& html) {
    if (!ConnectionHoldsRight(connection, kChangeSettingsRight)) {
        SendPageSaved(connection, false);
        return;
    }
    if (!IsBlockPageName(name)) {
        Log(kLogWarning, u"A console tried to save a block page under the name \"%s\"",
            name.c_str());
        SendPageSaved(connection, false);
        return;
    }
    // Held from the name lookup to the saved settings, so that no other holder of the lock sees
    // the file and the page list out of step.
    const WriteLockGuard lock(settingsLock_);
    BlockPageList& pages = settings_.Http.BlockPages;
    const std::u16string folder = PageFolderPath(pages);
    const std::u16string stored = StoredPageName(folder, name);
    const bool saved =
        ReplaceFileInFolder(ToNativePath(folder), WideToUtf8(stored), WideToUtf8(html));
    if (saved) {
        // Listed only once the file is written, and under the stored spelling, so the list and the
        // folder agree on letter case.
        pages.Pages.Insert(stored);
        SaveSettings();
    } else {
        Log(kLogError, u"The block page \"%s\" could not be saved", stored.c_str());
    }
    SendPageSaved(connection, saved);
}

// Tests the name but not the console's right: the caller must have done that. No answer is sent;
// success shows as a settings broadcast.
void ScanPlugin::DeleteBlockPage(const std::u16string& name) {
    if (!IsBlockPageName(name)) {
        Log(kLogWarning, u"A console tried to delete a block page named \"%s\"", name.c_str());
        return;
    }
    const WriteLockGuard lock(settingsLock_);
    BlockPageList& pages = settings_.Http.BlockPages;
    const std::u16string folder = PageFolderPath(pages);
    const std::u16string stored = StoredPageName(folder, name);
    // If the file can't be removed, the page stays listed and mapped, and nothing is saved or
    // broadcast.
    if (!RemoveFileInFolder(ToNativePath(folder), WideToUtf8(stored))) {
        return;
    }
    pages.Pages.Erase(stored);
    // Must come before the save and the broadcast, or both would carry results still mapped to the
    // deleted page.
    UnmapBlockPage(stored);
    SaveSettings();
    BroadcastSettings();
}

// Changes the settings without locking, so the caller must hold the settings write lock.
void ScanPlugin::UnmapBlockPage(const std::u16string& name) {
    settings_.Http.ResultPages.UnmapPage(name);
}

}  // namespace qnd
