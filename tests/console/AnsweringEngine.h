// Plays the engine at the other end of the console's link, answering on the sending thread:
// each message 200 gets 201 with the set answer, each state request a full state with the set
// settings; the console's model takes the answers as the link would hand them over.
#pragma once

#include <cstdint>
#include <vector>

#include "console/ConsoleStateModel.h"
#include "outside/host/HostCommunicationsFake.h"
#include "protocol/ConsoleMessageCode.h"
#include "tests/console/EngineMessages.h"

namespace qnd::test {

struct AnsweringEngine {
    AnsweringEngine(HostCommunicationsFake& link, ConnectionId connection, ConsoleStateModel& model)
        : model(model) {
        link.DeliverSendsTo(connection, [this, connection](const std::vector<uint8_t>& bytes) {
            MessageStream request(bytes.data(), static_cast<uint32_t>(bytes.size()));
            if (request.GetMessageCode() == kMessageSaveBlockPage) {
                MessageStream answer = Message(kMessageBlockPageSaved);
                answer.WriteUInt32(saved);
                this->model.HandleEngineMessage(connection, answer);
            } else if (request.GetMessageCode() == kMessageStateRequest) {
                MessageStream state = FullStateMessage(0, settings);
                this->model.HandleEngineMessage(connection, state);
            }
        });
    }

    ConsoleStateModel& model;
    uint32_t saved = 1;
    PluginSettings settings;
};

}  // namespace qnd::test
