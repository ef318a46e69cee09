// The console's single copy of what the engine reports. The console link hands it every engine
// message; it applies the message under its lock and tells the panel with a posted window
// message. It is also the console's block-page store on the server.
#pragma once

#include <chrono>
#include <cstdint>

#include "console/BlockPageStore.h"
#include "console/ConsoleState.h"
#include "console/EngineAnswers.h"
#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/MessageStream.h"
#include "framework/util/ReadWriteLock.h"

namespace qnd {

// Posted to the panel after each engine message: the first parameter is the message code; the
// second is, for 101, a MessageStream* copy of the message that the panel deletes, for 102 the
// update result, for 201 the saved flag, else 0.
inline constexpr uint32_t kEngineReportWindowMessage = 2023;

class ConsoleStateModel : public BlockPageStore {
  public:
    // The module's instance, made on first use.
    static ConsoleStateModel& Instance();

    // How long a block-page request waits for the engine's answer.
    static constexpr std::chrono::milliseconds kEngineAnswerTimeout{10000};

    explicit ConsoleStateModel(std::chrono::milliseconds answerTimeout = kEngineAnswerTimeout)
        : answerTimeout_(answerTimeout) {}
    ConsoleStateModel(const ConsoleStateModel&) = delete;
    ConsoleStateModel& operator=(const ConsoleStateModel&) = delete;

    // Reads the whole message first and applies it only once read, under the lock, then posts
    // to the panel. A message whose values do not match its code raises MessageStreamError,
    // changes nothing and posts nothing. Takes the lock.
    void HandleEngineMessage(ConnectionId connection, MessageStream& stream);

    // Sends message 200, the text length-counted, and waits for the engine's 201.
    bool SaveBlockPage(std::u16string_view name, std::u16string_view html) override;
    // Sends message 202, then a state request, and waits for the full state: the engine
    // answers the two in order, so that state shows whether the page is gone.
    bool DeleteBlockPage(std::u16string_view name) override;

    // Takes the lock.
    void SetDataListAvailable();
    // A copy of the whole state; takes the lock.
    ConsoleState Snapshot();

    // For the panel's reads and changes, taken for writing by everyone.
    ReadWriteLock& Lock() { return lock_; }
    // The caller holds the lock.
    ConsoleState& State() { return state_; }

  private:
    // Reads the message's values and applies them; the second parameter of the window message.
    intptr_t Apply(uint16_t code, MessageStream& stream);
    // Applies under the lock.
    template <class Modify>
    void Change(Modify modify);

    ReadWriteLock lock_;
    ConsoleState state_;
    std::chrono::milliseconds answerTimeout_;
    EngineAnswers answers_;
};

}  // namespace qnd
