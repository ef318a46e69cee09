/*
 * Turns numeric codes into display strings from the component's string resources. Actions, result
 * names and result descriptions each fill a run of consecutive ids, so LoadIndexed adds the code
 * to the first id of the run. Updater errors go through a switch instead, because many codes share
 * one text.
 */
#include "protocol/ScanTexts.h"

#include "framework/util/StringResource.h"
#include "protocol/ScanCodes.h"

namespace qnd {

namespace {

// The two actions take 11044 and 11045, so result names begin right behind them and a third action
// would run into the first result name.
constexpr uint32_t kFirstActionName = 11044;
constexpr uint32_t kFirstResultName = 11046;
constexpr uint32_t kFirstResultDescription = 11060;
constexpr uint32_t kCannotConnectToProxy = 39;
constexpr uint32_t kCannotResolveProxy = 40;
constexpr uint32_t kCheckLogs = 41;
constexpr uint32_t kProxyAuthorizationFailed = 42;

constexpr int32_t kLastUpdaterError = 51;
// These are updater codes, not string ids, though the numbers overlap: updater code 41 shows
// string 39.
constexpr int32_t kUpdaterProxyAuthorization = 32;
constexpr int32_t kUpdaterProxyConnect = 41;
constexpr int32_t kUpdaterProxyResolve = 42;

// The string at firstId + value for a value from 0 to last, else "Unknown".
std::u16string LoadIndexed(uint32_t firstId, int32_t value, int32_t last) {
    // The range test comes before the cast, so a negative value cannot wrap round to a huge id.
    // Result 4 passes and loads 11046 + 4 = 11050.
    if (value < 0 || value > last) {
        return u"Unknown";
    }
    return LoadResourceCString(firstId + static_cast<uint32_t>(value));
}

}  // namespace

std::u16string LoadResourceCString(uint32_t id) {
    std::u16string text;
    LoadStringResourceW(text, id);
    return text;
}

std::u16string GetActionName(int32_t action) {
    return LoadIndexed(kFirstActionName, action, static_cast<int32_t>(ScanAction::Allow));
}

std::u16string GetResultName(int32_t result) {
    return LoadIndexed(kFirstResultName, result,
                       static_cast<int32_t>(ScanResultCode::PasswordProtected));
}

std::u16string GetResultDescription(int32_t result) {
    return LoadIndexed(kFirstResultDescription, result,
                       static_cast<int32_t>(ScanResultCode::PasswordProtected));
}

std::u16string GetUpdaterEventText(int32_t code) {
    switch (code) {
        case kUpdaterProxyAuthorization:
            return LoadResourceCString(kProxyAuthorizationFailed);
        case kUpdaterProxyConnect:
            return LoadResourceCString(kCannotConnectToProxy);
        case kUpdaterProxyResolve:
            return LoadResourceCString(kCannotResolveProxy);
        default:
            // Codes 0 and 51 both give string 41; -1 and 52 give an empty text.
            return code >= 0 && code <= kLastUpdaterError ? LoadResourceCString(kCheckLogs) : u"";
    }
}

}  // namespace qnd
