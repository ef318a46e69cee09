/*
 * Builds the one plug-in object with its folders and first block pages, and holds its small shared
 * services. The filters ask it whether their protocol is scanned, take and return scan slots, and
 * log through it. Settings, engine readiness and database details are read or changed under the
 * settings lock, while slots and logging work without it.
 */
#include "scanner/ScanPlugin.h"

#include <array>
#include <cstdarg>

#include "framework/host/LogFormat.h"
#include "framework/util/FolderSearch.h"
#include "framework/util/ModuleInfo.h"
#include "framework/util/PathChecks.h"
#include "framework/util/StringTokenizer.h"

namespace qnd {
namespace {

constexpr size_t kModuleFolderChars = 260;
constexpr char16_t kBlockPagePattern[] = u"*.html";

// A subclass only to reach the protected constructor and destructor of the one instance.
struct TheScanPlugin : ScanPlugin {};

}  // namespace

ScanPlugin& ScanPlugin::Instance() {
    // Constructed on the first call; the language makes other threads calling meanwhile wait until
    // it is complete.
    static TheScanPlugin instance;
    return instance;
}

ScanPlugin::ScanPlugin() {
    std::array<char16_t, kModuleFolderChars> folder{};
    // On failure every folder stays empty, so HasBin64Folder answers false and no block pages are
    // collected.
    if (!GetThisModuleFolderW(folder.data(), folder.size())) {
        return;
    }
    moduleFolder_ = folder.data();
    // The names are appended without a separator, so the module folder has to end with one.
    configuration_.BasePath = moduleFolder_ + u"Bin";
    bin64Folder_ = moduleFolder_ + u"Bin64";
    configuration_.UpdatePath = moduleFolder_ + u"Bin";
    configuration_.DBPath = moduleFolder_ + u"Bases";
    configuration_.TempDBPath = moduleFolder_ + u"Bases\\Temp";
    ScanBlockPageFolder(moduleFolder_, settings_.Http.BlockPages);
}

bool ScanPlugin::IsScanActive(bool (*selected)(const PluginSettings&)) {
    const ReadLockGuard lock(settingsLock_);
    // The selector runs with the read lock held, so it must only look at the settings it is given.
    return engineReady_ && selected(settings_);
}

bool ScanPlugin::IsHttpScanActive() {
    return IsScanActive([](const PluginSettings& settings) { return settings.Http.Enabled; });
}

bool ScanPlugin::IsSmtpScanActive() {
    return IsScanActive(
        [](const PluginSettings& settings) { return settings.Mail.ScanSMTPProtocol; });
}

bool ScanPlugin::IsQueueScanActive() {
    return IsScanActive([](const PluginSettings& settings) { return settings.Mail.ScanSMTPQueue; });
}

bool ScanPlugin::IsPop3ScanActive() {
    return IsScanActive(
        [](const PluginSettings& settings) { return settings.Mail.ScanPOP3Protocol; });
}

bool ScanPlugin::HasBin64Folder() const {
    return !bin64Folder_.empty() && FolderExists(bin64Folder_);
}

void ScanPlugin::ScanBlockPageFolder(const std::u16string& folder, BlockPageList& list) {
    if (list.Folder != folder) {
        list.Folder = folder;
    }
    const std::u16string searchFolder = StringTokenizer(folder, PathDelimiters).JoinWith(u"\\");
    const auto matches = SearchFolder(searchFolder, kBlockPagePattern);
    // A failed search leaves the pages already listed in place.
    if (!matches) {
        return;
    }
    for (const FolderMatch& match : *matches) {
        if (!match.isFolder) {
            list.Pages.Insert(match.name);
        }
    }
}

void ScanPlugin::WaitScanSlot() {
    // Without a semaphore both slot calls do nothing and scans are not limited. With one, this
    // blocks until a slot is free, and each wait needs exactly one release, which ScanSlotHold
    // pairs up.
    if (scanSlots_) {
        scanSlots_->acquire();
    }
}

void ScanPlugin::ReleaseScanSlot() {
    if (scanSlots_) {
        scanSlots_->release();
    }
}

void ScanPlugin::Log(uint32_t level, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    // The three identity texts are empty because these lines belong to no session.
    FormatLogContext(logSource_.load(), u"", u"", u"", level, 0, format, args);
    va_end(args);
}

void ScanPlugin::SetDatabaseInfo(uint32_t signatureCount, const SystemTime& basesDate) {
    // Both values change under one lock, so a reader holding it never sees a new count with an old
    // date.
    const WriteLockGuard lock(settingsLock_);
    databases_.SignatureCount = signatureCount;
    databases_.BasesDate = basesDate;
}

}  // namespace qnd
