// The settings an administrator edits from the console, as both components exchange them.
#pragma once

#include "framework/host/MessageStream.h"
#include "protocol/HttpSettings.h"
#include "protocol/MailSettings.h"
#include "protocol/ProxySettings.h"
#include "protocol/RecordFields.h"
#include "protocol/ResultActionTable.h"
#include "protocol/ScanOptions.h"

namespace qnd {

struct PluginSettings {
    HttpSettings Http;
    MailSettings Mail;
    ResultActionTable ResultActions;
    ScanOptions Options;
    ProxySettings Proxy;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Nested(self.Http);
        fields.Nested(self.Mail);
        fields.Nested(self.ResultActions);
        fields.Nested(self.Options);
        fields.Nested(self.Proxy);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    // A settings message is taken whole or not at all: on a stream error nothing has changed.
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const PluginSettings&) const = default;
};

}  // namespace qnd
