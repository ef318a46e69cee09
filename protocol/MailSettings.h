// Which mail paths are scanned.
#pragma once

#include "framework/host/MessageStream.h"
#include "protocol/RecordFields.h"

namespace qnd {

// Independent switches, all on by default, each sent as one byte.
struct MailSettings {
    bool ScanSMTPProtocol = true;
    bool ScanSMTPQueue = true;
    bool ScanPOP3Protocol = true;

    // Self is const when writing and mutable when reading, so one field list serves both.
    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        // The order here is the stream order, so changing it breaks exchange with a peer built
        // before the change.
        fields.Bool(self.ScanSMTPProtocol);
        fields.Bool(self.ScanSMTPQueue);
        fields.Bool(self.ScanPOP3Protocol);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const MailSettings&) const = default;
};

}  // namespace qnd
