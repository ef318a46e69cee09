// What the component does with each message a console sends it, and the messages it answers
// with.
#include <utility>

#include "framework/host/ConsoleConnectionRegistry.h"
#include "framework/host/ConsoleConnectionUser.h"
#include "framework/host/ConsoleConnections.h"
#include "framework/host/HeldUser.h"
#include "protocol/BlockPageMessages.h"
#include "protocol/BlockPageName.h"
#include "protocol/ConsoleMessage.h"
#include "protocol/ConsoleMessageCode.h"
#include "scanner/ScanPlugin.h"
#include "scanner/link/ConsoleRights.h"

namespace qnd {
namespace {

// A console's copy may name pages the folder does not hold, after a delete whose end it never
// heard of, say: only the folder's pages stay listed, and a result mapped to another page gets
// the default one.
void KeepOnlyPagesInFolder(HttpSettings& http) {
    BlockPageList held;
    // Lists the folder named in the settings passed in, so the caller must have put the
    // component's own folder there first.
    ScanPlugin::ScanBlockPageFolder(http.BlockPages.Folder, held);
    PersistedStringSet kept;
    for (const std::u16string& name : http.BlockPages.Pages.Entries()) {
        if (held.Pages.Contains(name)) {
            kept.Insert(name);
        }
    }
    http.BlockPages.Pages = kept;
    for (auto& [code, page] : http.ResultPages.Pages) {
        // The default page may stay mapped without a file in the folder, since the block page code
        // falls back to a built-in text. If the folder holds only "a.html", a result mapped to
        // "b.html" moves to the default page, and one mapped to "a.html" is kept.
        if (page != kDefaultBlockPage && !held.Pages.Contains(page)) {
            page = kDefaultBlockPage;
        }
    }
}

}  // namespace

// Each message body is read into a local object before anything is applied, so an exception during
// the read leaves the settings as they were and ends in the data callback, which logs it.
void ScanPlugin::HandleConsoleMessage(ConnectionId connection, MessageStream& stream) {
    switch (stream.GetMessageCode()) {
        case kMessageStateRequest:
            SendFullState(connection);
            break;
        case kMessageUpdateNow:
            // A refused request gets no answer.
            RequestUpdate(connection);
            break;
        case kMessageStatisticsRequest:
            SendStatistics(connection);
            break;
        case kMessageSettings:
            // Without the right the message is ignored and no answer goes back.
            if (ConnectionHoldsRight(connection, kChangeSettingsRight)) {
                PluginSettings received;
                received.Read(stream);
                ApplyConsoleSettings(std::move(received));
            }
            break;
        case kMessageSaveBlockPage: {
            SaveBlockPageRequest request;
            request.Read(stream);
            // The right is not tested here because SaveBlockPage does so itself and reports a
            // refusal to the console.
            SaveBlockPage(connection, request.Name, request.Html);
            break;
        }
        case kMessageDeleteBlockPage: {
            DeleteBlockPageRequest request;
            request.Read(stream);
            // DeleteBlockPage makes no such test, so this one must stay.
            if (ConnectionHoldsRight(connection, kChangeSettingsRight)) {
                DeleteBlockPage(request.Name);
            }
            break;
        }
        default:
            // The engine's own messages and unknown codes.
            break;
    }
}

void ScanPlugin::SendFullState(ConnectionId connection) {
    FullState state;
    {
        // The user is held for as long as its handle is in use, and the read lock covers the
        // copying of the state. Both end with this scope, so the message is sent without the
        // settings lock.
        const HeldUser user(GetConnectionUser(connection));
        const ReadLockGuard lock(settingsLock_);
        state = FullStateFor(user.Handle());
    }
    SendMessage(connection, ConsoleMessage(kMessageFullState, state));
}

void ScanPlugin::SendStatistics(ConnectionId connection) {
    StatisticsBlock block;
    {
        const ReadLockGuard lock(settingsLock_);
        block = StatisticsNow();
    }
    SendMessage(connection, ConsoleMessage(kMessageStatistics, block));
}

// Reads the settings and the engine flags without locking, so the caller must hold the settings
// lock.
FullState ScanPlugin::FullStateFor(UserHandle user) const {
    FullState state;
    state.Rights = {CheckComponentRight(user, kConsoleConnectRight),
                    CheckComponentRight(user, kChangeSettingsRight),
                    CheckComponentRight(user, kStartUpdateRight)};
    state.Engine = {engineLoaded_, engineReady_, updaterLoaded_};
    state.Configuration = {configuration_, engineVersion_};
    state.Database = databases_;
    // Depends on the rights filled in above: the proxy password is included only for a user who
    // may change the settings.
    state.Settings = SettingsShown(state.Rights.Settings != 0);
    state.Statistics = StatisticsNow();
    return state;
}

PluginSettings ScanPlugin::SettingsShown(bool withPassword) const {
    // Works on a copy, so clearing the password leaves the stored one in place.
    PluginSettings shown = settings_;
    if (!withPassword) {
        shown.Proxy.Password.clear();
    }
    return shown;
}

// Writes the settings anew for each connection, since the password goes only to those that hold
// the settings right. It takes no lock itself; the callers here hold the write lock.
void ScanPlugin::BroadcastSettings() const {
    ForEachConsoleConnection(
        ConsoleConnectionRegistry::kKeyIsConnectionId,
        [this](uint32_t connection, MessageStream& stream) {
            stream.SetMessageCode(kMessageSettings);
            SettingsShown(ConnectionHoldsRight(connection, kChangeSettingsRight)).Write(stream);
            return true;
        });
}

void ScanPlugin::ApplyConsoleSettings(PluginSettings received) {
    // These corrections touch only the received copy, so they are made before the lock is taken.
    received.Http.ResultPages.ReplaceBadPageNames();
    received.Options.RaiseBigFileSizeToLeast();
    const WriteLockGuard lock(settingsLock_);
    // The pages stay in the component's own folder, whatever the console names.
    received.Http.BlockPages.Folder = settings_.Http.BlockPages.Folder;
    // Must follow the folder's replacement, or the pages would be compared with a folder the
    // console chose.
    KeepOnlyPagesInFolder(received.Http);
    settings_ = std::move(received);
    SaveSettings();
    // Sends out the corrected settings, so consoles see what was really stored and not what was
    // received.
    BroadcastSettings();
}

}  // namespace qnd
