/*
 * Fills the updater's settings record for one run and wipes the password copy afterwards. The
 * record holds bare pointers into strings owned by the same object, so the object has to outlive
 * the updater's use of the record.
 */
#include "scanner/update/UpdaterRunSettings.h"

#include <string.h>

#include "protocol/ProxySettings.h"
#include "scanner/ScanPlugin.h"

namespace qnd {
namespace {

constexpr char16_t kComponents[] = u"Updater;QDB;CORE;BLST2";
constexpr char16_t kPlatform64[] = u"kernel:i386;user:x64";
constexpr char16_t kPlatform32[] = u"kernel:i386;user:i386";
constexpr char16_t kIndexFileName[] = u"u0607g.xml";
constexpr char16_t kIndexName[] = u"index";
constexpr uint32_t kValue80 = 300;

}  // namespace

// Used both for the record and for the log line in DownloadUpdate, so the log names the platform
// that was really set.
const char16_t* UpdaterTargetPlatform(bool bin64) {
    return bin64 ? kPlatform64 : kPlatform32;
}

UpdaterRunSettings::~UpdaterRunSettings() {
    // The size is in bytes: 8 characters take 16. A plain memset on a string about to be destroyed
    // could be optimised away, which explicit_bzero is meant to prevent.
    explicit_bzero(proxyPassword_.data(), proxyPassword_.size() * sizeof(char16_t));
}

void UpdaterRunSettings::Fill(const EngineConfiguration& folders, const ProxySettings& proxy,
                              bool bin64) {
    // All strings are assigned before the first c_str() is taken, because a later assignment could
    // move the text and leave the record with a stale pointer.
    tempFolder_ = folders.TempDBPath;
    databaseFolder_ = folders.DBPath;
    // A database folder of C:\Q gives C:\Q\DKSM.
    dksmFolder_ = folders.DBPath + u"\\DKSM";
    proxyAddress_ = proxy.Address;
    proxyLoginName_ = proxy.LoginName;
    proxyPassword_ = proxy.Password;

    record_.Components = kComponents;
    record_.Switch10 = 1;
    record_.TargetPlatform = UpdaterTargetPlatform(bin64);
    record_.IndexFileName = kIndexFileName;
    record_.IndexName = kIndexName;
    record_.Value40 = 0;
    record_.TempFolder = tempFolder_.c_str();
    record_.DatabaseFolder = databaseFolder_.c_str();
    record_.DksmFolder = dksmFolder_.c_str();
    record_.Value58 = 0;
    record_.Switch63 = 1;
    // The record holds its switches as numbers, so the flags are written as 1 or 0.
    record_.UseProxy = proxy.UseProxy ? 1 : 0;
    record_.DetectProxyAddress = proxy.AutomaticallyDetectProxyServerAddress ? 1 : 0;
    record_.ProxyAddress = proxyAddress_.c_str();
    record_.ProxyPort = static_cast<uint32_t>(proxy.ProxyPort);
    record_.ProxyLoginName = proxyLoginName_.c_str();
    record_.ProxyPassword = proxyPassword_.c_str();
    record_.BypassProxyForLocalAddresses = proxy.BypassProxyServerForLocalAddresses ? 1 : 0;
    record_.ProxyRequiresAuthorization = proxy.ProxyRequiresAuthorization ? 1 : 0;
    record_.NtlmAuthorization = proxy.NtlmAuthorization ? 1 : 0;
    record_.Switch7C = 1;
    record_.Switch7D = 1;
    record_.Value80 = kValue80;
    record_.Switch84 = 0;
}

}  // namespace qnd
