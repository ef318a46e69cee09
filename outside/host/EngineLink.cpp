/*
 * Calls a console component's connection callbacks in the engine's place, logging each call before
 * it is made. The link works on its own copy of the newest published record, so the component must
 * have published before construction.
 */
#include "outside/host/EngineLink.h"

#include <cstring>
#include <stdexcept>

namespace qnd {

EngineLink::EngineLink(FakeHost& host, ConnectionId connection)
    : host_(host), connection_(connection) {
    if (host.Published().empty() ||
        host.Published().back().size() < sizeof(ComponentCommunicationsRecord)) {
        throw std::runtime_error("the component published no communications record");
    }
    // A record published later does not reach this link; a new one must be constructed for it.
    std::memcpy(&record_, host.Published().back().data(), sizeof record_);
}

void EngineLink::Open() {
    host_.Log().RecordIntoComponent("ConnectionState");
    record_.connectionState(connection_, 0, 0, 1);
}

void EngineLink::Close() {
    host_.Log().RecordIntoComponent("ConnectionClosed");
    record_.connectionClosed(connection_);
}

uint8_t EngineLink::Deliver(const MessageStream& message) {
    host_.Log().RecordIntoComponent("DataReceived");
    return record_.dataReceived(connection_, message.Data(), message.TotalLength());
}

}  // namespace qnd
