/*
 * Keeps the engine's reported state under one lock and passes each message through the same path:
 * read into a local value, apply under the lock, wake a waiting request where the code answers
 * one, then post the code to the panel. Block-page requests go the other way: they take a ticket,
 * send, and block until the matching answer arrives or the timeout passes. A running counter gives
 * statistics changes and update-event copies their order of arrival, so that a copy applied late
 * on the window thread does not overwrite newer values.
 */
#include "console/ConsoleStateModel.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

#include "console/ConsolePanel.h"
#include "console/ControlPanelEntry.h"
#include "framework/host/ConsoleConnections.h"
#include "protocol/BlockPageMessages.h"
#include "protocol/ConsoleMessage.h"
#include "protocol/ConsoleMessageCode.h"
#include "protocol/UpdateEvent.h"
#include "protocol/UpdateFinished.h"

namespace qnd {
namespace {

// The registry of this module holds the links to the engine.
void SendToEngine(const MessageStream& stream) {
    BroadcastToConsoles(stream);
}

void DeleteEventCopy(uintptr_t, intptr_t second) {
    delete reinterpret_cast<UpdateEventCopy*>(second);
}

// A copy replaces the value as the second parameter. The unique_ptr gives it up only after a
// successful post, so a failed post deletes it here.
void PostToPanel(uint16_t code, intptr_t value, std::unique_ptr<UpdateEventCopy> eventCopy) {
    if (eventCopy != nullptr) {
        value = reinterpret_cast<intptr_t>(eventCopy.get());
    }
    const bool posted = PostWindowMessage(PanelWindow(), kEngineReportWindowMessage, code, value,
                                          eventCopy == nullptr ? nullptr : DeleteEventCopy);
    if (posted) {
        eventCopy.release();  // the panel deletes it now
    }
}

}  // namespace

static_assert(ConsoleStateModel::kEngineAnswerTimeout < kPanelStopTimeout);

ConsoleStateModel& ConsoleStateModel::Instance() {
    static ConsoleStateModel model;
    return model;
}

template <class Modify>
void ConsoleStateModel::Change(Modify modify) {
    const WriteLockGuard lock(lock_);
    modify(state_);
}

template <class Modify>
void ConsoleStateModel::ChangeStatistics(Modify modify, bool progressToo) {
    const WriteLockGuard lock(lock_);
    modify(state_);
    NoteStatisticsChanged(progressToo);
}

void ConsoleStateModel::NoteStatisticsChanged(bool progressToo) {
    // For example, a full state takes place 1 for statistics and progress, an update-event copy
    // takes 2, and database info then takes 3 for statistics alone. When the copy is applied,
    // TakeStatisticsChange(2) is false because 2 <= 3, but TakeProgressChange(2) is true because 2
    // > 1.
    statisticsChange_ = ++arrivals_;
    if (progressToo) {
        progressChange_ = statisticsChange_;
    }
}

bool ConsoleStateModel::TakeStatisticsChange(uint64_t arrival) {
    if (arrival <= statisticsChange_) {
        return false;
    }
    statisticsChange_ = arrival;
    // The progress may already stand at a later place through TakeProgressChange: with statistics
    // at 4 and progress at 6, arrival 5 moves the statistics to 5 and must leave the progress at
    // 6.
    progressChange_ = std::max(progressChange_, arrival);
    return true;
}

bool ConsoleStateModel::TakeProgressChange(uint64_t arrival) {
    if (arrival <= progressChange_) {
        return false;
    }
    progressChange_ = arrival;
    return true;
}

std::unique_ptr<UpdateEventCopy> ConsoleStateModel::CopyOfEvent(const MessageStream& stream) {
    std::unique_ptr<UpdateEventCopy> copy;
    try {
        copy.reset(new UpdateEventCopy{MessageStream(stream.Data(), stream.TotalLength())});
    } catch (const std::bad_alloc&) {
        // The panel is still told of the event, with 0 in place of the pointer.
        return nullptr;
    }
    const WriteLockGuard lock(lock_);
    copy->arrival = ++arrivals_;
    return copy;
}

void ConsoleStateModel::HandleEngineMessage(ConnectionId, MessageStream& stream) {
    const uint16_t code = stream.GetMessageCode();
    // Apply must come before the copy and the post: when it throws on a malformed message, no
    // place is taken and nothing is posted.
    const intptr_t value = Apply(code, stream);
    PostToPanel(code, value, code == kMessageUpdateEvent ? CopyOfEvent(stream) : nullptr);
}

intptr_t ConsoleStateModel::Apply(uint16_t code, MessageStream& stream) {
    switch (code) {
        case kMessageFullState: {
            FullState full;
            full.Read(stream);
            ChangeStatistics(
                [&full](ConsoleState& state) {
                    state.Engine = full.Engine;
                    state.Configuration = full.Configuration;
                    state.Database = full.Database;
                    // Must follow the assignment of Database, which would otherwise overwrite the
                    // date taken from the statistics.
                    state.Database.BasesDate = full.Statistics.BasesDate;
                    state.Settings = full.Settings;
                    state.Activity = full.Statistics.Activity;
                    state.Rights = full.Rights;
                },
                true);
            // Takes the model's lock itself to read the panel right, so it runs after
            // ChangeStatistics has released it and stored the new rights.
            CreateControlPanelEntry(*this);
            // Reported only after the state is stored, because DeleteBlockPage reads the page
            // names as soon as its wait ends.
            answers_.Arrived(code, 0);
            return 0;
        }
        case kMessageStatistics: {
            StatisticsBlock block;
            block.Read(stream);
            ChangeStatistics(
                [&block](ConsoleState& state) {
                    state.Activity = block.Activity;
                    state.Database.BasesDate = block.BasesDate;
                },
                true);
            answers_.Arrived(code, 0);
            return 0;
        }
        case kMessageSettings: {
            PluginSettings settings;
            settings.Read(stream);
            Change([&settings](ConsoleState& state) { state.Settings = settings; });
            return 0;
        }
        case kMessageDatabaseInfo: {
            DatabaseInfo database;
            database.Read(stream);
            ChangeStatistics([&database](ConsoleState& state) { state.Database = database; },
                             false);
            return 0;
        }
        case kMessageUpdateEvent:
            // Only checked here: the panel reads its copy.
            UpdateEvent{}.Read(stream);
            return 0;
        case kMessageUpdateFinished: {
            UpdateFinished finished;
            finished.Read(stream);
            // The status text belongs to the activity, so this counts as a statistics change; the
            // progress values are not set and keep their place.
            ChangeStatistics(
                [&finished](ConsoleState& state) { state.Activity.StatusText = finished.Message; },
                false);
            return static_cast<intptr_t>(finished.Result);
        }
        case kMessageEngineStatus: {
            EngineFlags engine;
            engine.Read(stream);
            Change([&engine](ConsoleState& state) { state.Engine = engine; });
            // Runs with the lock released: it can send to the window thread, which may itself be
            // waiting for the lock.
            ShowOrCreatePanel(*this);
            return 0;
        }
        case kMessageBlockPageSaved: {
            BlockPageSaved saved;
            saved.Read(stream);
            answers_.Arrived(code, saved.Saved);
            return static_cast<intptr_t>(saved.Saved);
        }
        default:
            return 0;
    }
}

bool ConsoleStateModel::SaveBlockPage(std::u16string_view name, std::u16string_view html) {
    const MessageStream save = ConsoleMessage(
        kMessageSaveBlockPage, SaveBlockPageRequest{std::u16string(name), std::u16string(html)});
    // The ticket is taken before sending, so an answer that arrives at once still finds it.
    const EngineAnswers::Ticket ticket = answers_.Expect(kMessageBlockPageSaved);
    SendToEngine(save);
    // A wait that ends without an answer counts as 0, the same as the engine's refusal.
    if (answers_.Wait(ticket, answerTimeout_).value_or(0) == 0) {
        return false;
    }
    // The engine lists the page now, as the next sheet must know to ask before a name that
    // would be its file; it says so to no console.
    Change([name](ConsoleState& state) { state.Settings.Http.BlockPages.Pages.Insert(name); });
    return true;
}

bool ConsoleStateModel::DeleteBlockPage(std::u16string_view name) {
    const MessageStream remove =
        ConsoleMessage(kMessageDeleteBlockPage, DeleteBlockPageRequest{std::u16string(name)});
    const EngineAnswers::Ticket ticket = answers_.Expect(kMessageFullState);
    SendToEngine(remove);
    SendToEngine(ConsoleMessage(kMessageStateRequest));
    if (!answers_.Wait(ticket, answerTimeout_)) {
        return false;
    }
    const WriteLockGuard lock(lock_);
    // The wait has shown only that a full state came; the page names in it decide. A name that was
    // never listed also gives true.
    return !state_.Settings.Http.BlockPages.Pages.Contains(name);
}

void ConsoleStateModel::RequestStateOverNewLink() {
    answers_.Restart();
    // Noted as sent though nobody waits here, so that its answer is not taken for that of a later
    // DeleteBlockPage, which expects the same code.
    answers_.Sent(kMessageFullState);
    SendToEngine(ConsoleMessage(kMessageStateRequest));
}

void ConsoleStateModel::RequestStatistics() {
    answers_.Sent(kMessageStatistics);
    SendToEngine(ConsoleMessage(kMessageStatisticsRequest));
}

void ConsoleStateModel::EndWaits() {
    answers_.End();
}

void ConsoleStateModel::SetDataListAvailable() {
    Change([](ConsoleState& state) { state.DataListAvailable = true; });
}

ConsoleState ConsoleStateModel::Snapshot() {
    const WriteLockGuard lock(lock_);
    return state_;
}

}  // namespace qnd
