/*
 * Turns the updater's callbacks into update state, log lines and console messages. An event is
 * handled under the settings write lock: a poll is answered from the run flags, and other events
 * change the state and are then broadcast. The two halves are linked through those flags, since an
 * error action sets them and the next poll uses them to stop the download. The outer callbacks
 * keep exceptions away from the updater.
 */
#include "scanner/update/UpdaterJournal.h"

#include <string>

#include "framework/host/ConsoleConnections.h"
#include "framework/host/LogFormat.h"
#include "protocol/ConsoleMessage.h"
#include "protocol/ScanTexts.h"
#include "protocol/UpdateEvent.h"
#include "protocol/UpdaterEventType.h"
#include "scanner/ScanPlugin.h"

namespace qnd {
namespace {

constexpr uint32_t kGoOn = 1;
constexpr uint32_t kStopNow = 0;

// Both ends of the range count as errors.
bool IsErrorAction(uint32_t code) {
    return code >= kUpdaterActionFirstError && code <= kUpdaterActionLastError;
}

// Needs the settings write lock held.
void ApplyAction(ScanPlugin& plugin, uint32_t code, const char16_t* text) {
    UpdateState& update = plugin.Update();
    // Recorded for unknown codes as well, so the statistics show the latest action even when no
    // text belongs to it.
    update.LastAction = code;
    switch (code) {
        case kUpdaterActionDownloading:
            update.StatusText = std::u16string(u"Downloading file: ") + text;
            break;
        case kUpdaterActionFileDownloaded:
            plugin.Log(kLogTrace, u"ACTION_FILE_DOWNLOADED %s", text);
            break;
        case kUpdaterActionNewFileInstalled:
            plugin.Log(kLogTrace, u"ACTION_NEW_FILE_INSTALLED %s", text);
            break;
        case kUpdaterActionFileUpdated:
            plugin.Log(kLogTrace, u"ACTION_FILE_UPDATED %s", text);
            update.StatusText = u"Signature file updated";
            break;
        case kUpdaterActionInstalling:
        case kUpdaterActionInstallingMore:
            update.StatusText = u"Installing signature updates";
            break;
        case kUpdaterActionComponentNotUpdated:
            plugin.Log(kLogTrace, u"ACTION_COMPONENT_IS_NOT_UPDATED %s", text);
            update.StatusText = u"Signature file update failed";
            break;
        case kUpdaterActionGeneratingFileList:
            plugin.Log(kLogTrace, u"ACTION_GENERATING_FILE_LIST_TO_DOWNLOAD");
            update.StatusText = u"Generating file list to download";
            break;
        default:
            break;
    }
    // Runs after the switch, so a code that has a status text can also count as an error. Nothing
    // is stopped here; the flags make the next poll answer 0, and the code is kept for the text
    // shown then.
    if (IsErrorAction(code)) {
        UpdateRunFlags& flags = plugin.RunFlags();
        flags.Stop = true;
        flags.Error = true;
        flags.ErrorCode = code;
    }
}

// Needs the settings write lock held.
uint32_t AnswerPoll(ScanPlugin& plugin) {
    UpdateState& update = plugin.Update();
    const UpdateRunFlags& flags = plugin.RunFlags();
    // A poll clears the last action, so an error code has to be put back below from the flags to
    // remain visible.
    update.LastAction = 0;
    if (!flags.Stop && !flags.Stopping) {
        return kGoOn;
    }
    // A stop asked for by the user or by the component has no error, and its status text stays as
    // it was set.
    if (flags.Error) {
        update.LastAction = flags.ErrorCode;
        update.StatusText = GetUpdaterEventText(static_cast<int32_t>(flags.ErrorCode));
    }
    return kStopNow;
}

}  // namespace

uint32_t HandleUpdaterJournal(ScanPlugin& plugin, uint32_t eventType,
                              const UpdaterJournalRecord& record) {
    const WriteLockGuard lock(plugin.SettingsLock());
    // Polls return before the statistics are copied and send no message to the consoles.
    if (eventType == kUpdaterEventPoll) {
        return AnswerPoll(plugin);
    }
    // The text is joined to a string and passed to "%s" below, so null becomes an empty text once,
    // here.
    const char16_t* text = record.Text != nullptr ? record.Text : u"";
    // The statistics are copied before the switch changes anything: the message carries the state
    // from before this event, and the event's own value and text beside it. A progress event of 40
    // after one of 30 is sent with 30 in the block and 40 as its value.
    const UpdateEvent event{eventType, plugin.StatisticsNow(), record.Value, text};
    UpdateState& update = plugin.Update();
    const UpdateRunFlags& flags = plugin.RunFlags();
    switch (eventType) {
        case kUpdaterEventProgress:
            update.FirstProgress = record.Value;
            break;
        case kUpdaterEventSecondProgress:
            update.SecondProgress = record.Value;
            break;
        case kUpdaterEventAction:
            ApplyAction(plugin, record.Value, text);
            break;
        case kUpdaterEventUpdateResult:
            plugin.Log(kLogTrace, u"EVENT_TYPE_UPDATE_RESULT %u\n", record.Value);
            // After a stop caused by an error, the error's text must not be replaced by one that
            // reports success.
            if (!(flags.Stop && flags.Error)) {
                update.StatusText = u"Finished signature updates";
            }
            // Comes second so that it replaces the general text set above.
            if (record.Value == kUpdaterResultNothingToUpdate ||
                record.Value == kUpdaterResultNothingToUpdateAlso) {
                update.StatusText = u"Nothing to update [Done]";
            }
            break;
        case kUpdaterEventRetranslationResult:
            plugin.Log(kLogTrace, u"EVENT_TYPE_RETRANSLATION_RESULT %u\n", record.Value);
            update.StatusText = u"Finished signature updates";
            break;
        default:
            break;
    }
    // Reached for event types without a case too, so consoles receive those as well.
    BroadcastToConsoles(ConsoleMessage(kMessageUpdateEvent, event));
    return kGoOn;
}

uint32_t QND_HOSTCALL ReceiveUpdaterJournal(uint32_t eventType,
                                            const UpdaterJournalRecord* record) {
    ScanPlugin& plugin = ScanPlugin::Instance();
    try {
        // A null record is handled as value 0 with no text, which lets a poll without a record be
        // answered.
        const UpdaterJournalRecord empty{0, nullptr};
        return HandleUpdaterJournal(plugin, eventType, record != nullptr ? *record : empty);
    } catch (...) {
        plugin.Log(kLogError, u"Exception thrown in updater journal callback for event %u",
                   eventType);
        // Also the answer to a poll that failed, so an exception here does not end the download.
        return kGoOn;
    }
}

uint32_t QND_HOSTCALL ReceiveUpdaterLog(const char* text) {
    try {
        LogMessageA(ScanPlugin::Instance().LogSource(), "update", kLogTrace, 1, "%s",
                    text != nullptr ? text : "");
    } catch (...) {
        // The updater's thread must not see an exception.
    }
    return 0;
}

}  // namespace qnd
