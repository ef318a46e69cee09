// What the component does with each message a console sends it, and the messages it answers
// with.
#include <array>
#include <utility>

#include "framework/host/ConsoleConnectionRegistry.h"
#include "framework/host/ConsoleConnectionUser.h"
#include "framework/host/ConsoleConnections.h"
#include "framework/host/HeldUser.h"
#include "protocol/BlockPageName.h"
#include "protocol/ConsoleMessageCode.h"
#include "scanner/ConsoleRights.h"
#include "scanner/EngineBroadcasts.h"
#include "scanner/ScanPlugin.h"

namespace qnd {
namespace {

// A console's copy may name pages the folder does not hold, after a delete whose end it never
// heard of, say: only the folder's pages stay listed, and a result mapped to another page gets
// the default one.
void KeepOnlyPagesInFolder(HttpSettings& http) {
    BlockPageList held;
    ScanPlugin::ScanBlockPageFolder(http.BlockPages.Folder, held);
    PersistedStringSet kept;
    for (const std::u16string& name : http.BlockPages.Pages.Entries()) {
        if (held.Pages.Contains(name)) {
            kept.Insert(name);
        }
    }
    http.BlockPages.Pages = kept;
    for (auto& [code, page] : http.ResultPages.Pages) {
        if (page != kDefaultBlockPage && !held.Pages.Contains(page)) {
            page = kDefaultBlockPage;
        }
    }
}

}  // namespace

// Chooses the handler by message code and reads the body only for settings and block pages. The
// right to change settings is tested here for new settings and deletions; SaveBlockPage tests it
// itself, because it has to answer a refusal.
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
            // The test comes before the read, so settings from a user without the right are not
            // even parsed. The unread rest does no harm, since each block holds one whole message.
            if (ConnectionHoldsRight(connection, kChangeSettingsRight)) {
                // Reading into a separate object means that an exception halfway through leaves
                // the current settings untouched.
                PluginSettings received;
                received.Read(stream);
                ApplyConsoleSettings(std::move(received));
            }
            break;
        case kMessageSaveBlockPage: {
            // Two statements fix the order, name first and then page. As arguments of one call,
            // the two reads could run in either order.
            const std::u16string name = stream.ReadWideString();
            const std::u16string html = stream.ReadWideString();
            SaveBlockPage(connection, name, html);
            break;
        }
        case kMessageDeleteBlockPage: {
            const std::u16string name = stream.ReadWideString();
            if (ConnectionHoldsRight(connection, kChangeSettingsRight)) {
                DeleteBlockPage(name);
            }
            break;
        }
        default:
            // The engine's own messages and unknown codes.
            break;
    }
}

void ScanPlugin::SendFullState(ConnectionId connection) {
    MessageStream reply = ConsoleMessage(kMessageFullState);
    {
        // The user is looked up before the lock is taken, which keeps that call out of the locked
        // stretch. Leaving the block releases the lock first and then the user, and the reply is
        // sent after both.
        const HeldUser user(GetConnectionUser(connection));
        const ReadLockGuard lock(settingsLock_);
        WriteFullState(reply, user.Handle());
    }
    SendMessage(connection, reply);
}

void ScanPlugin::SendStatistics(ConnectionId connection) {
    MessageStream reply = ConsoleMessage(kMessageStatistics);
    {
        // The lock covers only the writing of the block; the finished reply is sent without it.
        const ReadLockGuard lock(settingsLock_);
        WriteStatisticsBlock(reply);
    }
    SendMessage(connection, reply);
}

// Needs the caller to hold the settings lock. The values carry no names, so their order is the
// message format, and the console must read them in the same order.
void ScanPlugin::WriteFullState(MessageStream& stream, UserHandle user) const {
    // A right's number is also its index here: connect is 0, changing settings 1 and starting an
    // update 2. Renumbering the rights or reordering this list would make the password test below
    // look at the wrong entry.
    const std::array<uint32_t, 3> rights = {CheckComponentRight(user, kConsoleConnectRight),
                                            CheckComponentRight(user, kChangeSettingsRight),
                                            CheckComponentRight(user, kStartUpdateRight)};
    stream.WriteByte(engineLoaded_ ? 1 : 0);
    stream.WriteByte(engineReady_ ? 1 : 0);
    stream.WriteByte(updaterLoaded_ ? 1 : 0);
    stream.WriteWideString(engineVersion_);
    stream.WriteWideString(configuration_.BasePath);
    stream.WriteWideString(configuration_.UpdatePath);
    stream.WriteWideString(configuration_.DBPath);
    stream.WriteWideString(configuration_.TempDBPath);
    stream.WriteUInt32(configuration_.ScanEngines);
    stream.WriteUInt32(configuration_.ScanThreads);
    stream.WriteByte(configuration_.RestrictScanQueueLength ? 1 : 0);
    stream.WriteUInt32(configuration_.ScanQueueLength);
    stream.WriteUInt32(configuration_.HttpBufferHighWaterKB);
    databases_.Write(stream);
    WriteSettings(stream, rights[kChangeSettingsRight] != 0);
    WriteStatisticsBlock(stream);
    for (const uint32_t right : rights) {
        stream.WriteUInt32(right);
    }
}

// Needs the caller to hold the settings lock. Users who may change the settings get the real proxy
// password, so settings they send back do not blank it.
void ScanPlugin::WriteSettings(MessageStream& stream, bool withPassword) const {
    if (withPassword) {
        settings_.Write(stream);
        return;
    }
    // The password is emptied in a copy, so the live settings keep theirs. The field is still
    // written, which leaves the message layout the same for both kinds of user.
    PluginSettings shown = settings_;
    shown.Proxy.Password.clear();
    shown.Write(stream);
}

// Takes no lock, so the caller must hold it, as ApplyConsoleSettings and DeleteBlockPage do. The
// message is written anew for each connection, because the password depends on that user's right.
void ScanPlugin::BroadcastSettings() const {
    ForEachConsoleConnection(
        ConsoleConnectionRegistry::kKeyIsConnectionId,
        [this](uint32_t connection, MessageStream& stream) {
            stream.SetMessageCode(kMessageSettings);
            WriteSettings(stream, ConnectionHoldsRight(connection, kChangeSettingsRight));
            return true;
        });
}

void ScanPlugin::ApplyConsoleSettings(PluginSettings received) {
    received.Http.ResultPages.ReplaceBadPageNames();
    received.Options.RaiseBigFileSizeToLeast();
    const WriteLockGuard lock(settingsLock_);
    // The pages stay in the component's own folder, whatever the console names.
    received.Http.BlockPages.Folder = settings_.Http.BlockPages.Folder;
    KeepOnlyPagesInFolder(received.Http);
    settings_ = std::move(received);
    SaveSettings();
    BroadcastSettings();
}

}  // namespace qnd
