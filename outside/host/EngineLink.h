// The console host's end of a console component's link to the engine: it tells the component
// the link is open or closed and hands it each engine message as one received block, through
// the communications record the component published last. Each call is logged with its thread.
#pragma once

#include <cstdint>

#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/MessageStream.h"
#include "outside/host/FakeHost.h"

namespace qnd {

class EngineLink {
  public:
    // Throws std::runtime_error when the component published no communications record.
    EngineLink(FakeHost& host, ConnectionId connection);

    void Open();
    void Close();
    // The component's answer.
    uint8_t Deliver(const MessageStream& message);

  private:
    FakeHost& host_;
    ConnectionId connection_;
    ComponentCommunicationsRecord record_{};
};

}  // namespace qnd
