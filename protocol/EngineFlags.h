// The engine's three switches (messages 1 and 103).
#pragma once

#include "framework/host/MessageStream.h"
#include "protocol/RecordFields.h"

namespace qnd {

struct EngineFlags {
    bool EngineLoaded = false;
    bool EngineReady = false;
    bool UpdaterLoaded = false;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        // Each switch takes one byte, and any non-zero byte reads as true. Exchanging two of these
        // lines on one side would raise no error; the switches would just arrive under each
        // other's names.
        fields.Bool(self.EngineLoaded);
        fields.Bool(self.EngineReady);
        fields.Bool(self.UpdaterLoaded);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const EngineFlags&) const = default;
};

}  // namespace qnd
