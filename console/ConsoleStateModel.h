// The console's single copy of what the engine reports. The console link hands it every engine
// message; it applies the message under its lock and tells the panel with a posted window
// message. It is also the console's block-page store on the server.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "console/BlockPageStore.h"
#include "console/ConsoleState.h"
#include "console/EngineAnswers.h"
#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/MessageStream.h"
#include "framework/util/ReadWriteLock.h"

namespace qnd {

// Posted to the panel after each engine message: the first parameter is the message code; the
// second is, for 101, an UpdateEventCopy* that the panel deletes, for 102 the update result, for
// 201 the saved flag, else 0.
inline constexpr uint32_t kEngineReportWindowMessage = 2023;

// The copy of an update event that travels to the panel, and its place among the model's
// changes to the statistics when it arrived.
struct UpdateEventCopy {
    MessageStream message;
    uint64_t arrival = 0;
};

class ConsoleStateModel : public BlockPageStore {
  public:
    // The module's instance, made on first use.
    static ConsoleStateModel& Instance();

    // How long a block-page request waits for the engine's answer; well inside the time stop
    // gives the window thread to leave the panel.
    static constexpr std::chrono::milliseconds kEngineAnswerTimeout{3000};

    explicit ConsoleStateModel(std::chrono::milliseconds answerTimeout = kEngineAnswerTimeout)
        : answerTimeout_(answerTimeout) {}
    ConsoleStateModel(const ConsoleStateModel&) = delete;
    ConsoleStateModel& operator=(const ConsoleStateModel&) = delete;

    // Reads the whole message first and applies it only once read, under the lock, then posts
    // to the panel. A message whose values do not match its code raises MessageStreamError,
    // changes nothing and posts nothing. Takes the lock.
    void HandleEngineMessage(ConnectionId connection, MessageStream& stream);

    // Sends message 200, the text length-counted, and waits for the engine's 201; a page saved
    // joins the page names held. Takes the lock.
    bool SaveBlockPage(std::u16string_view name, std::u16string_view html) override;
    // Sends message 202, then a state request, and waits for the full state: the engine
    // answers the two in order, so that state shows whether the page is gone.
    bool DeleteBlockPage(std::u16string_view name) override;

    // Asks a link just opened for the engine's state; what was asked over an earlier link is
    // never answered.
    void RequestStateOverNewLink();
    // Sends message 3; its answer is one of those the requests wait for in order.
    void RequestStatistics();
    // Ends every wait for the engine's answers, at once and for good: the component stops.
    void EndWaits();

    // Takes the lock.
    void SetDataListAvailable();
    // A copy of the whole state; takes the lock.
    ConsoleState Snapshot();

    // For the panel's reads and changes, taken for writing by everyone.
    ReadWriteLock& Lock() { return lock_; }
    // The caller holds the lock.
    ConsoleState& State() { return state_; }

    // The statistics (the activity and the databases' date) change on the data thread at once
    // and on the window thread when an update-event copy is applied there, later. Each change
    // and each copy takes the next place as it arrives, so that a copy applied after a newer
    // change leaves that change in place. The update's progress values have a place of their
    // own, as some changes leave them alone. The caller holds the lock for all three.
    void NoteStatisticsChanged(bool progressToo = false);
    // True, and the statistics and progress now stand at that place, when the copy that arrived
    // there is newer than what they hold.
    bool TakeStatisticsChange(uint64_t arrival);
    // The same for the progress values alone: the end of an update clears them unless a newer
    // change set them.
    bool TakeProgressChange(uint64_t arrival);

  private:
    // Reads the message's values and applies them; the second parameter of the window message.
    intptr_t Apply(uint16_t code, MessageStream& stream);
    // Applies under the lock.
    template <class Modify>
    void Change(Modify modify);
    // Applies under the lock and notes a change to the statistics, and to the progress values
    // when it sets them.
    template <class Modify>
    void ChangeStatistics(Modify modify, bool progressToo);
    // A copy of the update event with its place; null when no memory. Takes the lock.
    std::unique_ptr<UpdateEventCopy> CopyOfEvent(const MessageStream& stream);

    ReadWriteLock lock_;
    ConsoleState state_;
    uint64_t arrivals_ = 0;
    uint64_t statisticsChange_ = 0;
    uint64_t progressChange_ = 0;
    std::chrono::milliseconds answerTimeout_;
    EngineAnswers answers_;
};

}  // namespace qnd
